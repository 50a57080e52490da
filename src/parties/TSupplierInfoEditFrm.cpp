/*
 * Builds the supplier add and edit dialog on the generic grid editor and saves its ten rows as one
 * SupplierInfo. The row table fixes each field's position, so Text(n) and CodeId(n) in
 * CheckAndSave read by that same index. On confirm the supplier entry rules run first, and only a
 * record they accept reaches SupplierDao, which adds it or updates it depending on the dialog's
 * mode.
 */
#include "TSupplierInfoEditFrm.h"

#include "PartyChecks.h"
#include "PartyListWindow.h"
#include "SupplierDao.h"

namespace {
using Kind = GridEditorDialog::RowKind;

// Row order is the index contract with CheckAndSave: moving a row here without changing the
// indexes there saves fields into the wrong members. The two Code rows also carry a list name, and
// key filters limit what can be typed into phone, mobile, e-mail and QQ.
QList<GridEditorDialog::Row> supplierRows()
{
    return {
        {QStringLiteral("供应商名称"), QStringLiteral("edtName"), Kind::Text, nullptr, {}},
        {QStringLiteral("地址"), QStringLiteral("edtAddr"), Kind::Text, nullptr, {}},
        {QStringLiteral("来源"), QStringLiteral("cmbSource"), Kind::Code, nullptr, QStringLiteral("ComeFrom")},
        {QStringLiteral("等级"), QStringLiteral("cmbLevel"), Kind::Code, nullptr, QStringLiteral("SupplierLevel")},
        {QStringLiteral("固定电话"), QStringLiteral("edtPhone"), Kind::Text, InputChecks::PhoneKeyFilter, {}},
        {QStringLiteral("手机"), QStringLiteral("edtMobile"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("电子邮箱"), QStringLiteral("edtEMail"), Kind::Text, InputChecks::EmailKeyFilter, {}},
        {QStringLiteral("QQ号"), QStringLiteral("edtQQ"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("旺旺号"), QStringLiteral("edtWangWang"), Kind::Text, nullptr, {}},
        {QStringLiteral("备注"), QStringLiteral("memRem"), Kind::Memo, nullptr, {}},
    };
}
} // namespace

TSupplierInfoEditFrm::TSupplierInfoEditFrm(QWidget *parent)
    : GridEditorDialog(parent, QStringLiteral("TSupplierInfoEditFrm"), supplierRows(),
                       {QStringLiteral("增加供应商"), QStringLiteral("修改供应商"), PartyListWindow::KeyColumn})
{
}

QString TSupplierInfoEditFrm::CheckAndSave(int id)
{
    SupplierInfo s;
    s.Id = id;
    s.SupplierName = Text(0);
    s.Addr = Text(1);
    s.SupplierType = CodeId(2);
    s.SupplierLevel = CodeId(3);
    s.Phone = Text(4);
    s.MobilePhone = Text(5);
    s.EMail = Text(6);
    s.QQ = Text(7);
    s.WangWang = Text(8);
    s.Rem = Text(9);
    // A non-empty text is a refusal handed back to the dialog, and nothing is written then; an
    // empty return means the supplier was saved.
    const QString refusal = PartyChecks::CheckSupplier(s);
    if (!refusal.isEmpty())
        return refusal;
    SupplierDao dao;
    if (IsAdding())
        dao.AddSupplier(s);
    else
        dao.UpdateSupplier(s);
    return QString();
}
