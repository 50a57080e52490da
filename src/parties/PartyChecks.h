#pragma once

#include "ClientInfo.h"
#include "SupplierInfo.h"

#include <QString>

// The entry rules of the client and supplier dialogs. Each returns the
// message of the first rule the record breaks, or an empty text when it may
// be saved. Optional fields may be empty; a name that is "0" counts as empty.
namespace PartyChecks {

QString CheckClient(const ClientInfo &client);
QString CheckSupplier(const SupplierInfo &supplier);

} // namespace PartyChecks
