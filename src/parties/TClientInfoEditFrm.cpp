/*
 * The client editor dialog: it gives GridEditorDialog ten field rows and, on save, reads them back
 * by row index into a ClientInfo. It checks that record with PartyChecks::CheckClient, then adds
 * or updates it through ClientDao.
 */
#include "TClientInfoEditFrm.h"

#include "ClientDao.h"
#include "PartyChecks.h"
#include "PartyListWindow.h"

namespace {
using Kind = GridEditorDialog::RowKind;

QList<GridEditorDialog::Row> clientRows()
{
    // Row order gives the indexes that Text and CodeId use in CheckAndSave and follows the list
    // grid's columns, so moving a row means changing both. Phone and QQ get the digit key filter;
    // EMail and MSN get the e-mail one.
    return {
        {QStringLiteral("VIP客户名称"), QStringLiteral("edtName"), Kind::Text, nullptr, {}},
        {QStringLiteral("来源"), QStringLiteral("cmbSource"), Kind::Code, nullptr, QStringLiteral("ComeFrom")},
        {QStringLiteral("手机号"), QStringLiteral("edtPhone"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("电子邮箱"), QStringLiteral("edtEMail"), Kind::Text, InputChecks::EmailKeyFilter, {}},
        {QStringLiteral("QQ号"), QStringLiteral("edtQQ"), Kind::Text, InputChecks::DigitKeyFilter, {}},
        {QStringLiteral("MSN号"), QStringLiteral("edtMSN"), Kind::Text, InputChecks::EmailKeyFilter, {}},
        {QStringLiteral("旺旺号"), QStringLiteral("edtWangWang"), Kind::Text, nullptr, {}},
        {QStringLiteral("等级"), QStringLiteral("cmbLevel"), Kind::Code, nullptr, QStringLiteral("ClientLevel")},
        {QStringLiteral("地址"), QStringLiteral("edtAddr"), Kind::Text, nullptr, {}},
        {QStringLiteral("备注"), QStringLiteral("memRem"), Kind::Memo, nullptr, {}},
    };
}
} // namespace

TClientInfoEditFrm::TClientInfoEditFrm(QWidget *parent)
    : GridEditorDialog(parent, QStringLiteral("TClientInfoEditFrm"), clientRows(),
                       {QStringLiteral("新增客户信息"), QStringLiteral("修改客户信息"), PartyListWindow::KeyColumn})
{
}

QString TClientInfoEditFrm::CheckAndSave(int id)
{
    ClientInfo c;
    c.Id = id;
    c.ClientName = Text(0);
    c.ClientType = CodeId(1);
    c.Phone = Text(2);
    c.EMail = Text(3);
    c.QQ = Text(4);
    c.MSN = Text(5);
    c.WangWang = Text(6);
    c.ClientLevel = CodeId(7);
    c.Addr = Text(8);
    c.Rem = Text(9);
    const QString refusal = PartyChecks::CheckClient(c);
    // A refusal returns before any database call, so the stored row stays unchanged.
    if (!refusal.isEmpty())
        return refusal;
    ClientDao dao;
    // When adding, c.Id is not written because kFields has no Id; a DbError from either call
    // propagates out of this method.
    if (IsAdding())
        dao.AddClient(c);
    else
        dao.UpdateClient(c);
    return QString();
}
