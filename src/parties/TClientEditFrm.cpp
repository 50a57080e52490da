/*
 * Configures PartyListWindow for clients: the window texts, grid titles and widths, a new
 * TClientInfoEditFrm as the editor, and the ClientDao calls for the list query, the delete check
 * and the delete.
 */
#include "TClientEditFrm.h"

#include "ClientDao.h"
#include "TClientInfoEditFrm.h"

namespace {
PartyListWindow::Texts clientTexts()
{
    PartyListWindow::Texts t;
    t.caption = QStringLiteral("客户信息维护");
    t.sourceLabel = QStringLiteral("客户来源：");
    t.levelLabel = QStringLiteral("客户级别：");
    t.nameLabel = QStringLiteral("客户姓名包含：");
    t.levelCode = QStringLiteral("ClientLevel");
    t.deleteQuestion = QStringLiteral("确认删除此VIP客户信息吗？");
    t.deleteRefusal = QStringLiteral("此客户有账务往来信息,不能被删除;");
    t.titles = {QStringLiteral("VIP客户名称"), QStringLiteral("来源"),   QStringLiteral("手机号"),
                QStringLiteral("电子邮箱"),    QStringLiteral("QQ号"),   QStringLiteral("MSN号"),
                QStringLiteral("旺旺号"),      QStringLiteral("等级"),   QStringLiteral("地址"),
                QStringLiteral("备注")};
    // Ten widths for the ten titles, one for each query column before the Id in column 10.
    t.widths = {100, 60, 50, 100, 50, 50, 80, 50, 150, 100};
    // Column 3 is a.EMail in the client list query, so both mail pictures read addresses from it.
    t.emailColumn = 3;
    return t;
}
} // namespace

TClientEditFrm::TClientEditFrm(QWidget *parent)
    : PartyListWindow(parent, QStringLiteral("TClientEditFrm"), clientTexts(), new TClientInfoEditFrm)
{
}

TClientInfoEditFrm *TClientEditFrm::ClientEditor() const
{
    // The cast holds because the constructor always passes a TClientInfoEditFrm.
    return static_cast<TClientInfoEditFrm *>(Editor());
}

QString TClientEditFrm::QuerySql(const QString &nameFilter, int sourceId, int levelId) const
{
    return ClientDao::GetClientQuerySql(nameFilter, sourceId, levelId);
}

bool TClientEditFrm::CanDelete(int id)
{
    ClientDao dao;
    return dao.ClientCanBeDeleted(id);
}

void TClientEditFrm::DeleteParty(int id)
{
    ClientDao dao;
    dao.DeleteClient(id);
}
