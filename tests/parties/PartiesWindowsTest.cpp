/*
 * Drives the client and supplier list windows and their entry dialogs as a user would, on the
 * fresh database and recording message seam of PartiesTest. Entry dialogs and the mail window are
 * modal. Each test therefore arms a callback before the click that opens one, and that callback
 * works the window and closes it so the click can return. Results are read from the grid model,
 * the database via rows(), and the messages from takeMessages(). Queued m_seam answers and
 * fileAnswers supply the replies to confirmation questions and file prompts.
 */
#include "PartiesFixture.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "TClientEditFrm.h"
#include "TClientInfoEditFrm.h"
#include "TClientMailFrm.h"
#include "TSupplierEditFrm.h"
#include "TSupplierInfoEditFrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class PartiesWindowsTest : public PartiesTest
{
protected:
    // The addresses the mail window was opened with, or nothing when it did not open.
    static std::optional<QStringList> mailWindowAfter(const std::function<void()> &action)
    {
        // Stays empty when no mail window was modal at the moment the timer fired.
        std::optional<QStringList> shown;
        // If the action opens the mail window, this fires inside its modal loop; otherwise it
        // fires during the processEvents call below and finds nothing.
        QTimer::singleShot(0, [&shown] {
            if (auto *w = qobject_cast<TClientMailFrm *>(QApplication::activeModalWidget())) {
                shown = w->Addresses();
                // Closing the window lets the action's click return.
                w->reject();
            }
        });
        action();
        // Ensures the timer fires before returning even when no modal loop ran, so it cannot go
        // off later inside another test step.
        QCoreApplication::processEvents();
        return shown;
    }

    static QStringList gridColumn(ResultGrid *grid, int column)
    {
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out << grid->Model()->RawValue(r, column).toString();
        return out;
    }
    static QStringList titles(ResultGrid *grid)
    {
        QStringList out;
        // The screen's width of each column; the shown width is at least that
        // (a column widens to its title and its cells).
        for (const GridColumn &c : grid->VisibleColumns()) {
            // The grid's actual width must be at least the model's declared width; the returned
            // list reports the declared one.
            EXPECT_GE(c.width, grid->Model()->Width(c.column)) << c.title.toStdString();
            out << c.title + ":" + QString::number(grid->Model()->Width(c.column));
        }
        return out;
    }
    static void selectRow(ResultGrid *grid, int row) { grid->selectRow(row); }
};

TEST_P(PartiesWindowsTest, ClientListWindowShowsTheRegister)
{
    addClient("张三", 1, 11, "zhang@example.com");
    addClient("李四", 2, 12, "");
    TClientEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "客户信息维护");
    auto *source = child<QComboBox>(&w, "cmbSourceFilter");
    auto *level = child<QComboBox>(&w, "cmbLevelFilter");
    EXPECT_EQ(source->currentText(), "不限");
    // "不限" plus the five sources.
    EXPECT_EQ(source->count(), 6);
    EXPECT_EQ(level->itemText(1), "普通客户");
    EXPECT_EQ(titles(w.Grid()), QStringList({"VIP客户名称:100", "来源:60", "手机号:50", "电子邮箱:100", "QQ号:50",
                                             "MSN号:50", "旺旺号:80", "等级:50", "地址:150", "备注:100"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"张三", "李四"}));
    QStringList pictures;
    // Buttons named with the "tb" prefix are compared by accessible name, in findChildren order.
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        if (b->objectName().startsWith("tb"))
            pictures << b->accessibleName();
    }
    EXPECT_EQ(pictures, QStringList({"新增", "修改", "删除", "导出", "邮件单发", "邮件群发", "退出"}));
    SaveScreenshot(&w, "client-list");

    // The trimmed name filter " 李 " with the level filter leaves only 李四. Adding source 淘宝网
    // (source 1) then leaves nothing, because 李四 has source 2.
    level->setCurrentIndex(level->findText("银牌客户"));
    child<QLineEdit>(&w, "edtNameFilter")->setText(" 李 ");
    child(&w, "btnFilter")->click();
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"李四"}));
    source->setCurrentIndex(source->findText("淘宝网"));
    child(&w, "btnFilter")->click();
    EXPECT_EQ(w.Grid()->RowCount(), 0);
}

TEST_P(PartiesWindowsTest, ClientDialogRefusesBadEntriesAndStaysOpen)
{
    TClientEditFrm w;
    w.show();
    QStringList seen;
    // The callback runs once the tbAdd click below opens the dialog.
    whenOpen<TClientInfoEditFrm>([&](TClientInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "新增客户信息");
        EXPECT_EQ(child<QLabel>(&d, "pnlTitle")->text(), "新增客户信息");
        EXPECT_EQ(child<QPushButton>(&d, "btnConfirm")->text(), "确认增加");
        EXPECT_EQ(child<QComboBox>(&d, "cmbSource")->currentText(), "淘宝网");
        EXPECT_EQ(child<QComboBox>(&d, "cmbLevel")->currentText(), "普通客户");
        SaveScreenshot(&d, "client-dialog-add");

        // Typing is filtered: digits only for phone and QQ, mailbox characters for e-mail and MSN.
        QTest::keyClicks(child<QLineEdit>(&d, "edtPhone"), "138a0013-8000");
        QTest::keyClicks(child<QLineEdit>(&d, "edtEMail"), "li si@(example).com");
        EXPECT_EQ(text(&d, "edtPhone"), "13800138000");
        EXPECT_EQ(text(&d, "edtEMail"), "lisi@example.com");

        const struct
        {
            const char *field;
            QString value;
            QString message;
        } steps[] = {
            {"edtName", "   ", "warning:客户名称不能为空,请重新输入!"},
            {"edtName", "0", "warning:客户名称不能为空,请重新输入!"},
            {"edtName", "O'Brien", ""},
            {"edtPhone", "12800138000", "warning:手机号码格式有误,请重新输入!"},
            {"edtPhone", "19912345678", ""},
            {"edtEMail", "obrien@example", "warning:电子邮件格式有误,请重新输入!"},
            {"edtEMail", "", ""},
            {"edtMSN", "ob@hotmail", "warning:MSN格式有误,请重新输入!"},
        };
        // Each step sets one field. A step with a message presses confirm and expects that warning
        // with the dialog still open. A step without one only corrects the field before the next
        // rule is tried.
        for (const auto &s : steps) {
            setText(&d, s.field, s.value);
            if (s.message.isEmpty())
                continue;
            child(&d, "btnConfirm")->click();
            seen << s.message;
            EXPECT_TRUE(d.isVisible());
        }
        EXPECT_EQ(text(&d, "edtMSN"), "ob@hotmail"); // entries stay as typed
        setText(&d, "edtMSN", "");
        setText(&d, "edtAddr", "  广州 ");
        setText(&d, "memRem", "第一行\n第二行");
        auto *level = child<QComboBox>(&d, "cmbLevel");
        level->setCurrentIndex(level->findText("钻石客户"));
        // All fields are now valid, so confirm saves the entry and closes the dialog.
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbAdd")->click();
    EXPECT_EQ(takeMessages(), seen);
    // The address keeps its spaces, the emptied e-mail and MSN are stored empty, and the level is
    // 14.
    EXPECT_EQ(rows("select ClientName, ClientType, Phone, EMail, MSN, ClientLevel, Addr, Rem from ClientInfo"),
              QStringList({"O'Brien|1|19912345678|||14|  广州 |第一行\n第二行"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"O'Brien"})); // refreshed after the dialog
}

TEST_P(PartiesWindowsTest, ClientDialogEditsTheCurrentRow)
{
    addClient("张三", 1, 11);
    ClientInfo c;
    c.ClientName = "李'四";
    c.ClientType = 4;
    c.ClientLevel = 13;
    c.Phone = "13912345678";
    c.EMail = "li@example.com";
    c.QQ = "777";
    c.MSN = "li@hotmail.com";
    c.WangWang = "lisi";
    c.Addr = "北京";
    c.Rem = "老客户";
    ClientDao dao;
    const int id = dao.AddClient(c);

    TClientEditFrm w;
    w.show();
    // The grid lists clients in Id order, so row 1 is 李'四.
    selectRow(w.Grid(), 1);
    whenOpen<TClientInfoEditFrm>([&](TClientInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "修改客户信息");
        EXPECT_EQ(child<QPushButton>(&d, "btnConfirm")->text(), "确认修改");
        EXPECT_EQ(child(&d, "btnConfirmPicture")->text(), "确认修改");
        EXPECT_EQ(text(&d, "edtName"), "李'四");
        EXPECT_EQ(child<QComboBox>(&d, "cmbSource")->currentText(), "朋友介绍");
        EXPECT_EQ(text(&d, "edtPhone"), "13912345678");
        EXPECT_EQ(text(&d, "edtEMail"), "li@example.com");
        EXPECT_EQ(text(&d, "edtQQ"), "777");
        EXPECT_EQ(text(&d, "edtMSN"), "li@hotmail.com");
        EXPECT_EQ(text(&d, "edtWangWang"), "lisi");
        EXPECT_EQ(child<QComboBox>(&d, "cmbLevel")->currentText(), "金牌客户");
        EXPECT_EQ(text(&d, "edtAddr"), "北京");
        EXPECT_EQ(text(&d, "memRem"), "老客户");
        SaveScreenshot(&d, "client-dialog-edit");
        setText(&d, "edtName", "李四四");
        auto *source = child<QComboBox>(&d, "cmbSource");
        source->setCurrentIndex(source->findText("实体店"));
        child(&d, "btnConfirm")->click();
    });
    child(&w, "tbEdit")->click();
    EXPECT_TRUE(takeMessages().isEmpty());
    // The same Id keeps its level and QQ; only the name and source changed.
    EXPECT_EQ(rows("select Id, ClientName, ClientType, ClientLevel, QQ from ClientInfo where ClientName like '李%'"),
              QStringList({QString::number(id) + "|李四四|3|13|777"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"张三", "李四四"}));
}

TEST_P(PartiesWindowsTest, EmptyListWindowsOpenOnlyTheAddDialog)
{
    TClientEditFrm w;
    w.show();
    ASSERT_EQ(w.Grid()->RowCount(), 0);
    // Edit, delete and mail-to-one do nothing; none of them may open a window or ask.
    for (const char *picture : {"tbEdit", "tbDelete"}) {
        child(&w, picture)->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_FALSE(mailWindowAfter([&] { child(&w, "tbMailOne")->click(); }).has_value());
    EXPECT_TRUE(takeMessages().isEmpty());

    bool opened = false;
    whenOpen<TClientInfoEditFrm>([&](TClientInfoEditFrm &d) {
        opened = true;
        EXPECT_EQ(text(&d, "edtName"), "");
    });
    // The callback never presses confirm, so nothing should be added.
    child(&w, "tbAdd")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(w.Grid()->RowCount(), 0); // closed by its close box: nothing saved
}

TEST_P(PartiesWindowsTest, DeletionAsksFirstAndSparesClientsWithRecords)
{
    const int named = addClient("有销售");
    addClient("无往来");
    BaseDao dao;
    dao.InsertRow("PdtDecRecord", {"ClientId"}, {named});
    TClientEditFrm w;
    w.show();

    // The queued false answers the confirmation question with no, so the row stays.
    m_seam->answers = {false};
    // With nothing selected, the current row is the first one, 有销售.
    child(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此VIP客户信息吗？"}));
    EXPECT_EQ(w.Grid()->RowCount(), 2);

    m_seam->answers = {true};
    // After a yes answer, the linked sale row still blocks the delete, and a warning follows the
    // question.
    child(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(),
              QStringList({"question:确认删除此VIP客户信息吗？", "warning:此客户有账务往来信息,不能被删除;"}));
    EXPECT_EQ(w.Grid()->RowCount(), 2);

    // 无往来 has no records, so a yes answer deletes it.
    selectRow(w.Grid(), 1);
    m_seam->answers = {true};
    child(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(), QStringList({"question:确认删除此VIP客户信息吗？"}));
    EXPECT_EQ(gridColumn(w.Grid(), 0), QStringList({"有销售"}));
}

TEST_P(PartiesWindowsTest, MailEntriesHandTheListedAddressesToTheMailWindow)
{
    addClient("a", 1, 11, "a@example.com");
    addClient("b", 1, 12, "");
    addClient("c", 1, 12, "c@example.com");
    addClient("d", 99, 12, "hidden@example.com"); // not listed, so not mailed
    TClientEditFrm w;
    w.show();
    // Row 2 is c, so mailing one passes only its address.
    selectRow(w.Grid(), 2);
    EXPECT_EQ(mailWindowAfter([&] { child(&w, "tbMailOne")->click(); }), QStringList({"c@example.com"}));
    // Mailing all passes every listed row's address in grid order, including the empty one. The
    // hidden client d is left out.
    EXPECT_EQ(mailWindowAfter([&] { child(&w, "tbMailAll")->click(); }),
              QStringList({"a@example.com", "", "c@example.com"}));

    auto *level = child<QComboBox>(&w, "cmbLevelFilter");
    level->setCurrentIndex(level->findText("银牌客户"));
    child(&w, "btnFilter")->click();
    // After filtering to level 12 only b and c remain, so only their two addresses are passed.
    EXPECT_EQ(mailWindowAfter([&] { child(&w, "tbMailAll")->click(); }), QStringList({"", "c@example.com"}));
}

TEST_P(PartiesWindowsTest, ExportWritesTheListedClients)
{
    addClient("张三", 1, 11);
    TClientEditFrm w;
    w.show();
    QTemporaryDir dir;
    // The prompt's answer has no extension; the export writes the file with ".xlsx" added.
    m_seam->fileAnswers = {dir.filePath("clients")};
    child(&w, "tbExport")->click();
    // Only the last message is checked, since earlier notices may come before it.
    EXPECT_EQ(takeMessages().last(), "info:导出Excel文件成功!");
    EXPECT_TRUE(QFileInfo(dir.filePath("clients.xlsx")).size() > 0);
}

TEST_P(PartiesWindowsTest, SupplierWindowsFollowTheSupplierRules)
{
    const int named = addSupplier("华南服装厂", 1, 15, "sales@huanan.cn");
    addSupplier("北方鞋业", 2, 17, "");
    BaseDao dao;
    dao.InsertRow("SupplierPdtReturn", {"SupplierId"}, {named});

    TSupplierEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "供应商信息维护");
    EXPECT_EQ(child<QComboBox>(&w, "cmbLevelFilter")->itemText(1), "普通供应商");
    EXPECT_EQ(titles(w.Grid()), QStringList({"供应商名称:100", "地址:150", "来源:80", "等级:40", "固定电话:50",
                                             "手机:50", "电子邮箱:100", "QQ号:50", "旺旺号:50", "备注:100"}));
    SaveScreenshot(&w, "supplier-list");

    // The current row is the first supplier, so only its address is passed.
    EXPECT_EQ(mailWindowAfter([&] { child(&w, "tbMailOne")->click(); }), QStringList({"sales@huanan.cn"}));
    EXPECT_EQ(mailWindowAfter([&] { child(&w, "tbMailAll")->click(); }), QStringList({"sales@huanan.cn", ""}));
    takeMessages(); // the mail window's notice that no mail server is set up

    m_seam->answers = {true};
    // The current row is 华南服装厂, whose return record blocks the delete after the yes answer.
    child(&w, "tbDelete")->click();
    EXPECT_EQ(takeMessages(),
              QStringList({"question:确认删除此供应商信息吗？", "warning:此供应商有账务往来信息,不能被删除;"}));

    auto *level = child<QComboBox>(&w, "cmbLevelFilter");
    level->setCurrentIndex(level->findText("优质供应商"));
    child(&w, "btnFilter")->click();
    // ASSERT, because the edit below works on this single remaining row.
    ASSERT_EQ(gridColumn(w.Grid(), 0), QStringList({"北方鞋业"}));

    QStringList seen;
    whenOpen<TSupplierInfoEditFrm>([&](TSupplierInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "修改供应商");
        EXPECT_EQ(child<QComboBox>(&d, "cmbSource")->currentText(), "拍拍网");
        EXPECT_EQ(child<QComboBox>(&d, "cmbLevel")->currentText(), "优质供应商");
        SaveScreenshot(&d, "supplier-dialog-edit");
        // Typing keeps digits and hyphens, even at the ends, and drops the letter; hyphen
        // placement is only checked on confirm.
        QTest::keyClicks(child<QLineEdit>(&d, "edtPhone"), "-0755-x1234-");
        EXPECT_EQ(text(&d, "edtPhone"), "-0755-1234-");
        const struct
        {
            const char *field;
            QString value;
            QString message;
        } steps[] = {
            {"edtName", " ", "warning:供应商名称不能为空,请重新输入!"},
            {"edtName", "北方鞋业'", ""},
            {"edtPhone", "-0755-1234", "warning:固定电话格式有误,请重新输入!"},
            {"edtPhone", "0755-1234-", "warning:固定电话格式有误,请重新输入!"},
            {"edtPhone", "0755-1234", ""},
            {"edtMobile", "12912345678", "warning:手机号格式有误,请重新输入!"},
            {"edtMobile", "", ""},
            {"edtEMail", "x@y", "warning:电子邮件格式有误,请重新输入!"},
            {"edtEMail", "shoes@north.cn", ""},
        };
        // Same pattern as the client dialog: a step with a message must be refused with the dialog
        // left open.
        for (const auto &s : steps) {
            setText(&d, s.field, s.value);
            if (s.message.isEmpty())
                continue;
            child(&d, "btnConfirm")->click();
            seen << s.message;
            EXPECT_TRUE(d.isVisible());
        }
        // Every field is valid now, so this confirm saves and closes.
        child(&d, "btnConfirm")->click();
        EXPECT_FALSE(d.isVisible());
    });
    child(&w, "tbEdit")->click();
    EXPECT_EQ(takeMessages(), seen);
    // The shortened landline and the new e-mail are stored, while source 2 and level 17 are kept.
    EXPECT_EQ(rows("select SupplierName, SupplierType, SupplierLevel, Phone, EMail from SupplierInfo "
                   "where SupplierType = 2"),
              QStringList({"北方鞋业'|2|17|0755-1234|shoes@north.cn"}));

    // The add dialog opens empty and is closed without confirming.
    whenOpen<TSupplierInfoEditFrm>([&](TSupplierInfoEditFrm &d) {
        EXPECT_EQ(d.windowTitle(), "增加供应商");
        EXPECT_EQ(child<QPushButton>(&d, "btnConfirm")->text(), "确认增加");
        EXPECT_EQ(text(&d, "edtName"), "");
        SaveScreenshot(&d, "supplier-dialog-add");
    });
    child(&w, "tbAdd")->click();
}

// Instantiates this suite's TEST_P cases with the engine parameters, as for the other suites.
LUMORA_ENGINES(PartiesWindowsTest);

} // namespace
