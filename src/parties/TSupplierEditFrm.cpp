/*
 * Configures PartyListWindow for suppliers: the window texts, grid titles and widths, a new
 * TSupplierInfoEditFrm as the editor, and the SupplierDao calls for the list query, the delete
 * check and the delete.
 */
#include "TSupplierEditFrm.h"

#include "SupplierDao.h"
#include "TSupplierInfoEditFrm.h"

namespace {
PartyListWindow::Texts supplierTexts()
{
    PartyListWindow::Texts t;
    t.caption = QStringLiteral("供应商信息维护");
    t.sourceLabel = QStringLiteral("供应商来源：");
    t.levelLabel = QStringLiteral("供应商级别：");
    t.nameLabel = QStringLiteral("供应商姓名包含：");
    t.levelCode = QStringLiteral("SupplierLevel");
    t.deleteQuestion = QStringLiteral("确认删除此供应商信息吗？");
    t.deleteRefusal = QStringLiteral("此供应商有账务往来信息,不能被删除;");
    t.titles = {QStringLiteral("供应商名称"), QStringLiteral("地址"),     QStringLiteral("来源"),
                QStringLiteral("等级"),       QStringLiteral("固定电话"), QStringLiteral("手机"),
                QStringLiteral("电子邮箱"),   QStringLiteral("QQ号"),     QStringLiteral("旺旺号"),
                QStringLiteral("备注")};
    // Ten widths for the ten titles, one for each query column before the Id in column 10.
    t.widths = {100, 150, 80, 40, 50, 50, 100, 50, 50, 100};
    // Column 6 is a.EMail in the supplier list query, so both mail pictures read addresses from
    // it.
    t.emailColumn = 6;
    return t;
}
} // namespace

TSupplierEditFrm::TSupplierEditFrm(QWidget *parent)
    : PartyListWindow(parent, QStringLiteral("TSupplierEditFrm"), supplierTexts(), new TSupplierInfoEditFrm)
{
}

TSupplierInfoEditFrm *TSupplierEditFrm::SupplierEditor() const
{
    // The cast holds because the constructor always passes a TSupplierInfoEditFrm.
    return static_cast<TSupplierInfoEditFrm *>(Editor());
}

QString TSupplierEditFrm::QuerySql(const QString &nameFilter, int sourceId, int levelId) const
{
    return SupplierDao::GetSupplierQuerySql(nameFilter, sourceId, levelId);
}

bool TSupplierEditFrm::CanDelete(int id)
{
    SupplierDao dao;
    return dao.SupplierCanBeDeleted(id);
}

void TSupplierEditFrm::DeleteParty(int id)
{
    SupplierDao dao;
    dao.DeleteSupplier(id);
}
