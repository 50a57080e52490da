// The commission settings window and the two performance windows, driven
// through their widgets offscreen on each engine, as an administrator and as
// an ordinary employee.

#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "LoginInfo.h"
#include "PdtStockDao.h"
#include "ResultGrid.h"
#include "Screenshots.h"
#include "SysDao.h"
#include "TEmployeeSellDetailQryFrm.h"
#include "TEmployeeSellQryFrm.h"
#include "TSalarySettingFrm.h"
#include "WindowTestKit.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFileInfo>

namespace {

// Fixture that fills two products, two salesperson logins and four March 2024 sales, and offers
// helpers to log in and to pick combo box entries by text.
class SalesPerformanceWindowsTest : public EngineSeamTest
{
protected:
    void SetUp() override
    {
        EngineSeamTest::SetUp();
        // A skipped engine gets no data; TearDown checks IsSkipped too, so it only clears the
        // session after a full SetUp.
        if (IsSkipped())
            return;
        BaseDao dao;
        // Both products sit at top level (ParentCode "0"); their names appear in the by-record
        // detail grid.
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P01", "0", 1, "连衣裙"});
        dao.InsertRow("ProductDefine", {"PdtCode", "ParentCode", "SortFlg", "Pdt_Name"}, {"P02", "0", 1, "围巾"});
        m_wang = addSeller(QStringLiteral("小王"), "wang");
        m_li = addSeller(QStringLiteral("小李"), "li");
        // Wang: March 2024 by day and by record; Li: one sale in March.
        sell("P01", "1-3", QStringLiteral("红色 XL"), 2, 100, m_wang, QDate(2024, 3, 31));
        sell("P02", "", "", 1.5, 20, m_wang, QDate(2024, 3, 1));
        sell("P02", "", "", 2.25, 20, m_wang, QDate(2024, 3, 1));
        sell("P02", "", "", 9, 10, m_li, QDate(2024, 3, 2));
    }
    void TearDown() override
    {
        if (!IsSkipped())
            CommonInfo::GetInstance().SetLoginInfo(nullptr);
        EngineSeamTest::TearDown();
    }

    // Adds an employee, then a group-2 login with password "pw" for it. Returns SysUserId, the id
    // the sales are saved under and the one CheckLogin later reports as UserId.
    static int addSeller(const QString &name, const QString &loginName)
    {
        EmployeeInfo e;
        e.EmployeeName = name;
        EmployeeDao().AddEmployee(e);
        EmployeeAuthInfo auth;
        // e.Id is read after AddEmployee, so the login refers to the employee just added.
        auth.EmployeeId = e.Id;
        auth.EmployeeName = name;
        auth.LoginName = loginName;
        auth.LoginPass = QStringLiteral("pw");
        auth.GroupId = 2;
        SysDao().AddEmployeeLogin(auth);
        return auth.SysUserId;
    }

    static void sell(const QString &code, const QString &style, const QString &styleName, double count, double price,
                     int saleId, const QDate &date)
    {
        // Saves one sale of count pieces at price, with total count × price, credited to saleId on
        // date; the remaining arguments are fixed values.
        PdtStockDao().SaveSale(code, style, count, price, 0, count * price, styleName, saleId, date, 1, -1,
                               QString(), {}, {});
    }

    // Logs in as the program does; the session then knows the user.
    void logIn(const QString &name)
    {
        // Admin logs in with the empty password; the sellers use "pw" as set in addSeller.
        ASSERT_EQ(SysDao().CheckLogin(name, name == "Admin" ? QString() : QStringLiteral("pw"), m_login),
                  SysDao::LoginOk);
        // The session holds a pointer to m_login, so later edits to m_login, as in the refusal
        // test, change what windows created afterwards see.
        CommonInfo::GetInstance().SetLoginInfo(&m_login);
    }

    static void choose(QComboBox *list, const QString &text)
    {
        // findText gives -1 for a missing entry, so the assertion aborts the helper before an
        // invalid index is set.
        const int i = list->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list->setCurrentIndex(i);
    }

    LoginInfo m_login;
    int m_wang = -1;
    int m_li = -1;
};

TEST_P(SalesPerformanceWindowsTest, TheSettingsWindowStoresAndShowsTheCommission)
{
    logIn("Admin");
    TSalarySettingFrm w;
    auto *mode = child<QComboBox>(&w, "cmbSalaryAddType");
    auto *rate = child<QLineEdit>(&w, "edtSalaryAddRate");
    auto *amount = child<QLineEdit>(&w, "edtSalaryAddAmount");
    // The delivered settings: no commission, both boxes disabled.
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->currentText(), QStringLiteral("无提成"));
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_FALSE(amount->isEnabled());

    struct Case
    {
        const char *mode;
        bool rateEnabled, amountEnabled;
    };
    // Each mode enables only its own box: per piece the amount, by sales the rate, and no
    // commission neither.
    for (const Case &c : {Case{"按销售件数提成", false, true}, Case{"按销售金额提成", true, false},
                          Case{"无提成", false, false}}) {
        choose(mode, QString::fromUtf8(c.mode));
        EXPECT_EQ(rate->isEnabled(), c.rateEnabled) << c.mode;
        EXPECT_EQ(amount->isEnabled(), c.amountEnabled) << c.mode;
    }

    // Per piece: the disabled rate box is stored too.
    choose(mode, QStringLiteral("按销售件数提成"));
    rate->setText("2.3");
    amount->setText("2");
    child(&w, "btnOk")->click();
    EXPECT_EQ(takeMessages(), QStringList({"info:保存成功!"}));
    EmployeeSettingInfo stored;
    SysDao().LoadSalarySettings(stored);
    // Per-piece commission is stored as mode code 25.
    EXPECT_EQ(stored.SalaryAddType, 25);
    EXPECT_EQ(stored.SalaryAddRate, 2.3);
    EXPECT_EQ(stored.SalaryAddAmount, 2);

    // A box that is empty, not a number, negative or absurd stops the save
    // with its field's message; nothing is stored.
    const struct
    {
        const char *rate, *amount;
        QString message;
    } refusals[] = {
        {"7", "", "warning:员工工资按件提成金额不能为空!"},
        // The key filter keeps letters out of the box, so it is empty.
        {"7", "abc", "warning:员工工资按件提成金额不能为空!"},
        {"7", ".", "warning:员工工资按件提成金额不是有效的数字,请重新输入!"},
        {"7", "-", "warning:员工工资按件提成金额不是有效的数字,请重新输入!"},
        {"7", "-2", "warning:员工工资按件提成金额不能小于0!"},
        {"-1", "2", "warning:员工工资按销售额提成比率不能小于0!"},
        {"1000000000", "2", "warning:员工工资按销售额提成比率数值过大,请检查输入!"},
        {" ", "2", "warning:员工工资按销售额提成比率不能为空!"},
    };
    // Each refusal is checked against the settings from the earlier good save, which must stay at
    // 2.3 and 2; a lone blank in the rate box counts as empty.
    for (const auto &r : refusals) {
        rate->setText(QString::fromLatin1(r.rate));
        amount->setText(QString::fromLatin1(r.amount));
        child(&w, "btnOk")->click();
        EXPECT_EQ(takeMessages(), QStringList({r.message})) << r.rate << " " << r.amount;
        SysDao().LoadSalarySettings(stored);
        EXPECT_EQ(stored.SalaryAddRate, 2.3) << r.rate << " " << r.amount;
        EXPECT_EQ(stored.SalaryAddAmount, 2) << r.rate << " " << r.amount;
    }

    // A new window shows what was stored, the rate as typed.
    TSalarySettingFrm again;
    EXPECT_EQ(child<QComboBox>(&again, "cmbSalaryAddType")->currentText(), QStringLiteral("按销售件数提成"));
    EXPECT_EQ(text(&again, "edtSalaryAddRate"), "2.3");
    EXPECT_EQ(text(&again, "edtSalaryAddAmount"), "2");
    EXPECT_FALSE(child<QLineEdit>(&again, "edtSalaryAddRate")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(&again, "edtSalaryAddAmount")->isEnabled());
    again.show();
    SaveScreenshot(&again, "TSalarySettingFrm");
}

TEST_P(SalesPerformanceWindowsTest, AnAdministratorChoosesAnySalesperson)
{
    logIn("Admin");
    TEmployeeSellQryFrm w;
    auto *seller = child<QComboBox>(&w, "cmbSeller");
    auto *year = child<QComboBox>(&w, "cmbYear");
    EXPECT_TRUE(seller->isEnabled());
    EXPECT_EQ(seller->currentIndex(), 0);
    // The seller list holds three entries, and the first is selected.
    EXPECT_EQ(seller->count(), 3);
    // Opening selects this year and runs the query for the first entry.
    w.show();
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(year->currentText(), QStringLiteral("%1年").arg(thisYear));
    // Years run from 1990 to the year after the current one.
    EXPECT_EQ(year->itemText(0), QStringLiteral("1990年"));
    EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("%1年").arg(thisYear + 1));
    // The query run on opening gives one row per month.
    EXPECT_EQ(w.Grid()->RowCount(), 12);
    EXPECT_EQ(gridTitles(w.Grid()), QStringList({"月份", "销售总件数", "销售总金额"}));

    choose(seller, QStringLiteral("小王"));
    choose(year, QStringLiteral("2024年"));
    child(&w, "btnQuery")->click();
    ASSERT_EQ(w.Grid()->RowCount(), 12);
    const QStringList rows = gridRows(w.Grid());
    // Grid rows are cells joined by '|'; March for Wang shows the 5.75 pieces and 275 worked out
    // in SetUp.
    EXPECT_EQ(rows[0], QStringLiteral("1月|0|0"));
    EXPECT_EQ(rows[2], QStringLiteral("3月|5.75|275"));
    choose(seller, QStringLiteral("小李"));
    // The tbQuery tool button reruns the query like btnQuery; Li's March is his single sale of 9
    // at 10.
    child(&w, "tbQuery")->click();
    EXPECT_EQ(gridRows(w.Grid())[2], QStringLiteral("3月|9|90"));
    EXPECT_TRUE(takeMessages().isEmpty());
    SaveScreenshot(&w, "TEmployeeSellQryFrm");

    // The detail of March for Wang, by day, then by record.
    choose(seller, QStringLiteral("小王"));
    child(&w, "btnQuery")->click();
    // Selecting row 2, March, tells the detail window which month to open.
    w.Grid()->setCurrentIndex(w.Grid()->Model()->index(2, 0));
    bool opened = false;
    // The callback is handed the detail window when tbDetail opens it; opened records that it ran.
    whenOpen<TEmployeeSellDetailQryFrm>([&](TEmployeeSellDetailQryFrm &d) {
        opened = true;
        EXPECT_EQ(child<QComboBox>(&d, "cmbYear")->currentText(), QStringLiteral("2024年"));
        EXPECT_EQ(child<QComboBox>(&d, "cmbMonth")->currentText(), QStringLiteral("3月"));
        EXPECT_EQ(child<QComboBox>(&d, "cmbSeller")->currentText(), QStringLiteral("小王"));
        EXPECT_TRUE(child<QComboBox>(&d, "cmbSeller")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(&d, "rbByDay")->isChecked());
        EXPECT_EQ(gridTitles(d.Grid()), QStringList({"月份", "日期", "销售总件数", "销售总金额"}));
        // By day, Wang's two scarf sales on March 1 merge into one row, and the dress sale is
        // March 31.
        EXPECT_EQ(gridRows(d.Grid()), QStringList({"3|1|3.75|75", "3|31|2|200"}));
        child<QRadioButton>(&d, "rbByRecord")->setChecked(true);
        child(&d, "btnQuery")->click();
        EXPECT_EQ(gridTitles(d.Grid()), QStringList({"商品编码", "商品名称", "商品规格", "销售件数", "销售金额"}));
        // By record, each sale is its own row, and only the dress carries a style name.
        EXPECT_EQ(gridRows(d.Grid()), QStringList({QStringLiteral("P02|围巾||1.5|30"), QStringLiteral("P02|围巾||2.25|45"),
                                               QStringLiteral("P01|连衣裙|红色 XL|2|200")}));
        SaveScreenshot(&d, "TEmployeeSellDetailQryFrm");
        // Another salesperson, chosen in the detail window itself.
        choose(child<QComboBox>(&d, "cmbSeller"), QStringLiteral("小李"));
        child(&d, "tbQuery")->click();
        EXPECT_EQ(gridRows(d.Grid()), QStringList({QStringLiteral("P02|围巾||9|90")}));
    });
    child(&w, "tbDetail")->click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(takeMessages().isEmpty());

    // A double click on a row opens the same window for that month.
    w.Grid()->setCurrentIndex(w.Grid()->Model()->index(0, 0));
    opened = false;
    whenOpen<TEmployeeSellDetailQryFrm>([&](TEmployeeSellDetailQryFrm &d) {
        opened = true;
        EXPECT_EQ(child<QComboBox>(&d, "cmbMonth")->currentText(), QStringLiteral("1月"));
        EXPECT_EQ(d.Grid()->RowCount(), 0);
    });
    // Emitting doubleClicked directly stands for the user's double click; January has no sales, so
    // the detail grid is empty.
    emit w.Grid()->doubleClicked(w.Grid()->Model()->index(0, 0));
    EXPECT_TRUE(opened);
}

TEST_P(SalesPerformanceWindowsTest, AnOrdinaryUserSeesOnlyHimself)
{
    logIn("li");
    // The login's UserId equals the SysUserId returned by addSeller.
    ASSERT_EQ(m_login.UserId, m_li);
    TEmployeeSellQryFrm w;
    auto *seller = child<QComboBox>(&w, "cmbSeller");
    EXPECT_FALSE(seller->isEnabled());
    EXPECT_EQ(seller->currentText(), QStringLiteral("小李"));
    w.show();
    choose(child<QComboBox>(&w, "cmbYear"), QStringLiteral("2024年"));
    child(&w, "btnQuery")->click();
    EXPECT_EQ(gridRows(w.Grid())[2], QStringLiteral("3月|9|90"));

    // The detail window keeps him whatever position it is handed.
    TEmployeeSellDetailQryFrm *detail = w.Detail();
    EXPECT_FALSE(child<QComboBox>(detail, "cmbSeller")->isEnabled());
    for (int position : {0, 1, 2}) {
        detail->Prepare(position, 2024, 3);
        EXPECT_EQ(child<QComboBox>(detail, "cmbSeller")->currentText(), QStringLiteral("小李")) << position;
        EXPECT_EQ(gridRows(detail->Grid()), QStringList({"3|2|9|90"})) << position;
    }
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_P(SalesPerformanceWindowsTest, AQueryWithoutASalespersonIsRefused)
{
    // A user the list does not hold (a login made after the list was read).
    logIn("Admin");
    // Group 2 makes the user an ordinary one, and id 999 matches no list entry, so the seller list
    // has no selection.
    m_login.AuthGroupId = 2;
    m_login.UserId = 999;
    TEmployeeSellQryFrm w;
    EXPECT_EQ(child<QComboBox>(&w, "cmbSeller")->currentIndex(), -1);
    w.show();
    // Opening does not run a query without a salesperson, so the grid stays unopened, and pressing
    // query only warns.
    EXPECT_FALSE(w.Grid()->IsOpen());
    child(&w, "btnQuery")->click();
    EXPECT_EQ(takeMessages(), QStringList({"warning:请先选择查询员工"}));
    EXPECT_FALSE(w.Grid()->IsOpen());

    // The detail window opens with nobody chosen.
    m_login.AuthGroupId = 1;
    TEmployeeSellDetailQryFrm d;
    EXPECT_EQ(child<QComboBox>(&d, "cmbSeller")->currentIndex(), -1);
    EXPECT_TRUE(child<QComboBox>(&d, "cmbSeller")->isEnabled());
    child(&d, "tbQuery")->click();
    EXPECT_EQ(takeMessages(), QStringList({"warning:请先选择查询员工"}));
}

TEST_P(SalesPerformanceWindowsTest, TheYearIsExportedToAWorkbook)
{
    logIn("Admin");
    TEmployeeSellQryFrm w;
    w.show();
    choose(child<QComboBox>(&w, "cmbSeller"), QStringLiteral("小王"));
    choose(child<QComboBox>(&w, "cmbYear"), QStringLiteral("2024年"));
    child(&w, "btnQuery")->click();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("业绩.xlsx"));
    // The queued file name answers the save dialog, which is recorded as a save message before the
    // success message.
    m_seam->fileAnswers << file;
    child(&w, "tbExport")->click();
    EXPECT_EQ(takeMessages(), QStringList({"save:导出到Excel", "info:导出Excel文件成功!"}));
    // A non-empty file shows the workbook was written into the temporary directory.
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// Instantiates each test once per engine given by LUMORA_ENGINES.
LUMORA_ENGINES(SalesPerformanceWindowsTest);

} // namespace
