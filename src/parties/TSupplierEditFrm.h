#pragma once

#include "PartyListWindow.h"

class TSupplierInfoEditFrm;

// The supplier list window ("供应商信息维护"). A supplier that a purchase,
// purchase return or finance entry names is not deleted
// ("此供应商有账务往来信息,不能被删除;").
class TSupplierEditFrm : public PartyListWindow
{
    Q_OBJECT
public:
    explicit TSupplierEditFrm(QWidget *parent = nullptr);

    TSupplierInfoEditFrm *SupplierEditor() const;

protected:
    QString QuerySql(const QString &nameFilter, int sourceId, int levelId) const override;
    bool CanDelete(int id) override;
    void DeleteParty(int id) override;
};
