/*
 * Counts, table by table, the records in the four trade tables that match the quoted product code
 * and style string, and stops at the first table whose count is above zero.
 */
#include "PdtStyleTradeDao.h"

namespace {
const QString kRecordCount = QStringLiteral(
    "select count(*) as RecordCounts from %1 where PdtCode = %2 and PdtStyleString = %3");
const char *const kTradeTables[] = {"PdtIncRecord", "SupplierPdtReturn", "PdtDecRecord", "ClientPdtReturn"};
} // namespace

bool PdtStyleTradeDao::HasTradeRecords(const QString &code, const QString &style)
{
    for (const char *table : kTradeTables) {
        DbRows q = Select(kRecordCount.arg(QLatin1String(table), SqlText::Quote(code), SqlText::Quote(style)));
        if (q.next() && q.value(0).toLongLong() > 0)
            return true;
    }
    return false;
}
