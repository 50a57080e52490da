#pragma once

#include "PartyListWindow.h"

class TClientInfoEditFrm;

// The client list window ("客户信息维护"). A client that a sale, client
// return or finance entry names is not deleted ("此客户有账务往来信息,不能被删除;").
class TClientEditFrm : public PartyListWindow
{
    Q_OBJECT
public:
    explicit TClientEditFrm(QWidget *parent = nullptr);

    TClientInfoEditFrm *ClientEditor() const;

protected:
    QString QuerySql(const QString &nameFilter, int sourceId, int levelId) const override;
    bool CanDelete(int id) override;
    void DeleteParty(int id) override;
};
