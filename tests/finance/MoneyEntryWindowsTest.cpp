/*
 * Drives the income entry window, the expense window with its pay and expense pages, and the
 * work-days setting through their widgets, on a fresh database of each engine, logged in as an
 * administrator. Each test fills widgets found by object name and saves through the confirm
 * button, the toolbar or Save(). It then checks the messages the recording seam caught and the
 * rows written to OtherIncome, ShouldIncomeAmount and ShouldIncomeHistory. The pay tests set up a
 * per-piece commission and an employee with a login, sales and attendance. They trace how the pay
 * page works out commission, absence deduction and total, how it refuses parts, and how it asks
 * before a second pay in one month.
 */
#include "../staff/StaffFixture.h"

#include "ClientDao.h"
#include "DbError.h"
#include "PdtStockDao.h"
#include "PeriodLists.h"
#include "RecordingSeamScope.h"
#include "ReversalClauses.h"
#include "Screenshots.h"
#include "SupplierDao.h"
#include "TExpensesEditFrm.h"
#include "TOtherIncomeEditFrm.h"
#include "TWorktimeSettingFrm.h"
#include "WindowTestKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

namespace {

// Messages as the seam records them: the box's kind, a colon, then the text.
const QString kSaved = "info:保存成功!";
const QString kAgain = "warning:信息已保存!";
const QString kNoWrite = "warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!";
const QString kNoModule = "warning:您所在的用户组没有权限使用此功能模块!";

// Opens the window test kit's wait for a modal window to these tests.
struct ModalWindows : EngineSeamTest
{
    using EngineSeamTest::whenOpen;
};

// The income and expense entries driven through their widgets, on a fresh
// database of each engine, as an administrator holding every permission.
class MoneyEntryWindowsTest : public StaffTest
{
protected:
    // Logs in as the lowest SysUser Id with every permission flag set; CommonInfo is handed a
    // pointer to m_login, so later changes to its flags reach the windows.
    void SetUp() override
    {
        StaffTest::SetUp();
        // A skipped engine leaves no database, so no login is set up.
        if (IsSkipped())
            return;
        m_login.UserId = scalar("select min(Id) from SysUser").toInt();
        m_login.UserName = "Admin";
        m_login.Flags.fill(true);
        CommonInfo::GetInstance().SetLoginInfo(&m_login);
    }
    void TearDown() override
    {
        // The hook and the login are cleared before the base fixture tears down, so no later test
        // inherits a throwing hook or a pointer to this fixture's login.
        BaseDao::SetStatementHook({});
        CommonInfo::GetInstance().SetLoginInfo(nullptr);
        StaffTest::TearDown();
    }

    static QString scalar(const QString &sql)
    {
        DbRows q = BaseDao().Select(sql);
        // Empty when the query yields no row.
        return q.next() ? q.value(0).toString() : QString();
    }
    static QStringList table(const QString &sql) { return statementRows(sql); }
    // Type, amount, client, supplier, employee and remark of every entry.
    static QStringList entries()
    {
        return table("select IncomeType, IncomeAmount, ClientId, SupplierId, EmployeeId, Rem from OtherIncome "
                     "order by Id");
    }
    static int addClient(const QString &name)
    {
        ClientInfo c;
        c.ClientName = name;
        return ClientDao().AddClient(c);
    }
    static int addSupplier(const QString &name)
    {
        SupplierInfo s;
        s.SupplierName = name;
        return SupplierDao().AddSupplier(s);
    }
    // Chooses the entry whose code (or party) Id is `id`.
    static void choose(QWidget *w, const char *list, int id)
    {
        auto *box = child<QComboBox>(w, list);
        for (int i = 0; i < box->count(); ++i) {
            const QVariant data = box->itemData(i);
            // Type lists carry a CodeInfo and party lists a plain Id, so both kinds of item data
            // are matched.
            if ((data.canConvert<CodeInfo>() && data.value<CodeInfo>().Id == id) ||
                (!data.canConvert<CodeInfo>() && data.toInt() == id)) {
                box->setCurrentIndex(i);
                return;
            }
        }
        // Reached only when no item matched; the test fails but goes on with the box unchanged.
        ADD_FAILURE() << list << " holds no " << id;
    }
    static void choosePeriod(QWidget *w, int year, int month)
    {
        EXPECT_TRUE(PeriodLists::SelectYear(child<QComboBox>(w, "cmbYear"), year));
        EXPECT_TRUE(PeriodLists::SelectMonth(child<QComboBox>(w, "cmbMonth"), month));
    }
    // Types into a figure box through its key filter.
    static void type(QWidget *w, const char *name, const QString &typed)
    {
        auto *edit = child<QLineEdit>(w, name);
        // Select-all and backspace clear the box through its key filter before the new text is
        // typed key by key; setText() is used instead where the filter must be bypassed.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    }
    static void confirm(QWidget *page) { child<QPushButton>(page, "btnConfirm")->click(); }
    static QWidget *page(QWidget *w, const char *name) { return child<QWidget>(w, name); }
    static QString headerOf(QWidget *w, const char *section)
    {
        // A panel's header is the label named after the panel plus "Header".
        return child<QLabel>(w, (QString::fromLatin1(section) + "Header").toLatin1().constData())->text();
    }
    // isHidden() reports the widget's own hidden flag, unaffected by whether its parents are on
    // screen.
    static bool shown(QWidget *w, const char *name) { return !child<QWidget>(w, name)->isHidden(); }

    // An employee with a login (his sales carry the login's SysUser Id) and
    // `worked` days of attendance in March 2024, when 20 work days are set
    // and the commission is 10 per piece; he sold 12 pieces for 600 then.
    int paidEmployee(const QString &name, double salary, int worked)
    {
        EmployeeInfo e = employee(name);
        e.Salary = salary;
        EmployeeDao().UpdateEmployee(e);
        // The login is made before the sale because the sale is booked under the SysUser Id found
        // for the employee.
        employeeLogin(e, name + "login", QString("pw"), 2);
        const int saleId = SysDao().FindEmployeeSysUser(e.Id);
        PdtStockDao().SaveSale("P01", "", 12, 50, 0, 600, "", saleId, QDate(2024, 3, 9), 1, -1, "", {}, {});
        for (int day = 1; day <= worked; ++day)
            EmployeeDao().SetWorkState(e.Id, QDate(2024, 3, day), 34);
        return e.Id;
    }
    static void commissionPerPiece(double amount)
    {
        EmployeeSettingInfo s;
        // Mode 25 pays `amount` per piece; the rate of 5 is what the sales-amount mode 26 starts
        // from later.
        s.SalaryAddType = 25;
        s.SalaryAddAmount = amount;
        s.SalaryAddRate = 5;
        SysDao().SaveSalarySettings(s);
    }

    // Catches the messages the windows would show and supplies queued answers to their questions.
    RecordingSeamScope m_seam;
    LoginInfo m_login;
};

// A receipt of type 42 settles the 4 that a sale left open: the balance goes to 0, and the monthly
// history gains an April row of 0 after March's 4.
TEST_P(MoneyEntryWindowsTest, MoneyReceivedFromAClientSettlesHisBalance)
{
    const int client = addClient("张三");
    addClient("李四");
    addSupplier("一号厂");
    // A sale of 10 with 6 received leaves 4 open on his account.
    PdtStockDao().SaveSale("P01", "", 1, 10, 0, 6, "", 1, QDate(2024, 3, 2), 1, client, "", {}, {});
    ASSERT_EQ(table("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = " + QString::number(client)),
              QStringList({"4"}));

    TOtherIncomeEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "其他非营业收入数据录入");
    // No type is chosen when the window opens, so the party panel shows its no-party label.
    EXPECT_EQ(child<QComboBox>(&w, "cmbType")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(&w, "cmbOperator")->currentText(), "Admin");
    EXPECT_EQ(headerOf(&w, "pnlParty"), "收入信息");
    EXPECT_TRUE(shown(&w, "lblNoParty"));
    EXPECT_FALSE(shown(&w, "cmbClient"));
    EXPECT_EQ(child<QLabel>(&w, "lblNoParty")->text(), "收入来源 无");

    choose(&w, "cmbType", 42);
    EXPECT_EQ(headerOf(&w, "pnlParty"), "客户名称");
    EXPECT_TRUE(shown(&w, "cmbClient"));
    EXPECT_FALSE(shown(&w, "cmbSupplier"));
    EXPECT_FALSE(shown(&w, "lblNoParty"));
    EXPECT_EQ(child<QComboBox>(&w, "cmbClient")->currentText(), "张三");
    SaveScreenshot(&w, "other-income-entry");
    choose(&w, "cmbType", 43);
    EXPECT_EQ(headerOf(&w, "pnlParty"), "供应商名称");
    EXPECT_TRUE(shown(&w, "cmbSupplier"));
    EXPECT_FALSE(shown(&w, "cmbClient"));

    // Back to 42, so the client box is in use again before booking.
    choose(&w, "cmbType", 42);
    child<QDateEdit>(&w, "dtDate")->setDate(QDate(2024, 4, 1));
    type(&w, "edtAmount", "4");
    setText(&w, "edtRemark", "结清");
    confirm(&w);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    // An entry reads type, amount, client, supplier, employee and remark; −1 marks a party not
    // set.
    EXPECT_EQ(entries(), QStringList({QString("42|4|%1|-1|-1|结清").arg(client)}));
    EXPECT_EQ(table("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = " + QString::number(client)),
              QStringList({"0"}));
    EXPECT_EQ(table("select ShouldIncomeYear, ShouldIncomeMonth, ShouldIncomeAmount from ShouldIncomeHistory where ClientId = " +
                    QString::number(client) + " order by ShouldIncomeYear, ShouldIncomeMonth"),
              QStringList({"2024|3|4", "2024|4|0"}));

    // The entry stays; the same entry again is refused, a changed one books a second row.
    m_seam->messages.clear();
    w.Save();
    EXPECT_EQ(m_seam->messages, QStringList({kAgain}));
    // Type 24 needs no party, so the second row has −1 for client, supplier and employee.
    choose(&w, "cmbType", 24);
    EXPECT_FALSE(w.IsSaved());
    confirm(&w);
    EXPECT_EQ(entries().size(), 2);
    EXPECT_EQ(entries().last(), "24|4|-1|-1|-1|结清");
    // Each kind of change clears the flag: the date, the handler, the party.
    for (const auto &change : std::initializer_list<std::function<void()>>{
             [&] { child<QDateEdit>(&w, "dtDate")->setDate(QDate(2024, 4, 2)); },
             [&] { setText(&w, "edtRemark", "另一笔"); },
             [&] { choose(&w, "cmbType", 42); },
             [&] { child<QComboBox>(&w, "cmbClient")->setCurrentIndex(1); },
         }) {
        // Each change starts from a saved window, left so by the confirm of the round before.
        ASSERT_TRUE(w.IsSaved());
        change();
        EXPECT_FALSE(w.IsSaved());
        confirm(&w);
    }
    // Two rows from before plus one per change in the loop: 6.
    EXPECT_EQ(entries().size(), 6);
}

// An expense of type 6 is stored as −100 and touches no balance. A pay to a supplier (type 40) is
// stored as −30.5 yet adds 30.5 to the supplier's ShouldIncomeAmount.
TEST_P(MoneyEntryWindowsTest, AnExpenseIsStoredNegatedAndPayToASupplierSettlesTheAccount)
{
    const int supplier = addSupplier("一号厂");
    TExpensesEditFrm w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "其他非营业支出数据录入");
    auto *tabs = child<QTabWidget>(&w, "tabPages");
    EXPECT_EQ(tabs->tabText(0), "工资支付");
    EXPECT_EQ(tabs->tabText(1), "其他非营业支出");
    // The pay page is on top when the window opens, so the expense page is brought forward first.
    tabs->setCurrentIndex(TExpensesEditFrm::ExpensePage);
    QWidget *expense = page(&w, "pageExpense");
    // Pay is entered on its own page only.
    auto *types = child<QComboBox>(expense, "cmbType");
    QList<int> offered;
    for (int i = 0; i < types->count(); ++i)
        offered << types->itemData(i).value<CodeInfo>().Id;
    // Only expense types and the two settlement types 39 and 40 are offered; type 10, under which
    // pay is booked, is not.
    EXPECT_EQ(offered, QList<int>({6, 7, 8, 9, 39, 40}));
    EXPECT_EQ(headerOf(expense, "pnlParty"), "支出对象");
    EXPECT_EQ(child<QLabel>(expense, "lblNoParty")->text(), "支付对象 无");

    choose(expense, "cmbType", 6);
    type(expense, "edtAmount", "100");
    confirm(expense);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    EXPECT_EQ(entries(), QStringList({"6|-100|-1|-1|-1|"}));
    // Type 6 needs no party, so no balance row is created.
    EXPECT_EQ(scalar("select count(*) from ShouldIncomeAmount"), "0");

    // The toolbar's 保存 saves the page on top.
    child(&w, "tbSave")->click();
    // The toolbar save hits the entry just saved, so it is refused as saved already.
    EXPECT_EQ(m_seam->messages.last(), kAgain);
    choose(expense, "cmbType", 40);
    EXPECT_EQ(headerOf(expense, "pnlParty"), "供应商名称");
    SaveScreenshot(&w, "expense-entry");
    type(expense, "edtAmount", "30.5");
    child(&w, "tbSave")->click();
    EXPECT_EQ(entries().last(), QString("40|-30.5|-1|%1|-1|").arg(supplier));
    // Money paid to a supplier counts against what the shop owes him.
    EXPECT_EQ(scalar("select ShouldIncomeAmount from ShouldIncomeAmount where SupplierId = " +
                     QString::number(supplier)),
              "30.5");
}

// Every refusal names what is wrong and writes nothing.
TEST_P(MoneyEntryWindowsTest, IncomeAndExpenseRefusalsWriteNothing)
{
    struct Case
    {
        int type;
        const char *amount;
        bool withParties;
        QString income, expense;
    };
    // The cases without parties come first: the registers are filled by the later ones.
    const Case cases[] = {
        {42, "5", false, "", ""}, // the missing client
        {43, "5", false, "", ""}, // the missing supplier
        {-1, "5", true, "请选择收入类型", "请选择支出类型"},
        {24, "", true, "您还未输入收入金额", "您还未输入支出金额"},
        {24, "-", true, "您还未输入收入金额", "您还未输入支出金额"},
        {24, ".", true, "您还未输入收入金额", "您还未输入支出金额"},
        {24, "0.00", true, "您还未输入收入金额", "您还未输入支出金额"},
        {24, "0.001", true, "您还未输入收入金额", "您还未输入支出金额"},
        {24, "-5", true, "收入金额必须大于0!", "支出费用必须大于0!"},
        {24, "1000000000", true, "收入金额数值过大,请检查输入!", "支出费用数值过大,请检查输入!"},
    };
    // Each case is tried in a new income window and then in a new expense window.
    for (const Case &c : cases) {
        // The client and supplier are added once, on the first case that needs parties, and stay
        // for the rest.
        if (c.withParties && scalar("select count(*) from ClientInfo") == "0") {
            addClient("张三");
            addSupplier("一号厂");
        }
        for (const bool income : {true, false}) {
            // The expense list has no 24 or 42/43: the settlement types of the other direction.
            const int typeId = income ? c.type : (c.type == 24 ? 9 : c.type == 42 ? 39 : c.type == 43 ? 40 : -1);
            std::unique_ptr<EntryScreenFrm> w;
            if (income)
                w = std::make_unique<TOtherIncomeEditFrm>();
            else
                w = std::make_unique<TExpensesEditFrm>();
            w->show();
            if (!income)
                child<QTabWidget>(w.get(), "tabPages")->setCurrentIndex(TExpensesEditFrm::ExpensePage);
            // −1 leaves the type unchosen, which is what the type refusal needs.
            if (typeId >= 0)
                choose(w.get(), "cmbType", typeId);
            // Past the key filter, as a paste would be.
            setText(w.get(), "edtAmount", QString::fromUtf8(c.amount));
            m_seam->messages.clear();
            EXPECT_FALSE(w->Save());
            // Exactly one warning per refused save, whatever the case.
            ASSERT_EQ(m_seam->messages.size(), 1) << c.amount;
            const QString &message = m_seam->messages.first();
            if (c.withParties)
                EXPECT_EQ(message, "warning:" + (income ? c.income : c.expense)) << c.amount << " " << typeId;
            else
                EXPECT_TRUE(message.contains(c.type == 42 ? "请选择客户名称" : "请选择供应商名称"))
                    << message.toStdString();
            // No refusal writes an entry or a balance row.
            EXPECT_TRUE(entries().isEmpty());
            EXPECT_EQ(scalar("select count(*) from ShouldIncomeAmount"), "0");
        }
    }
}

// A statement hook throws a DbError for any SQL naming OtherIncome, so saving the entry fails
// inside the database layer.
TEST_P(MoneyEntryWindowsTest, AFailedSaveSaysSoAndWritesNothing)
{
    TOtherIncomeEditFrm w;
    w.show();
    choose(&w, "cmbType", 20);
    type(&w, "edtAmount", "8");
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.contains("OtherIncome"))
            throw DbError("disk I/O error", sql);
    });
    confirm(&w);
    // The hook is removed right after the attempt so that the later queries of this test run.
    BaseDao::SetStatementHook({});
    // The failure is shown as the no-write-permission warning, and the window stays unsaved.
    EXPECT_EQ(m_seam->messages, QStringList({kNoWrite}));
    EXPECT_FALSE(w.IsSaved());
    EXPECT_TRUE(entries().isEmpty());
    // Nothing was booked, so the same entry books once the database takes it.
    confirm(&w);
    EXPECT_EQ(entries(), QStringList({"20|8|-1|-1|-1|"}));
}

// Mode 25 at 10 per piece makes 12 pieces give 120, and absence is 3000 × (20 − 18) / 20 = 300.00.
// The total is 3000 + 120 − 300 = 2820; bonus 50, tax 200 and lateness 30 bring it to 2820 + 50 −
// 200 − 30 = 2640, booked as type 10 with −2640.
TEST_P(MoneyEntryWindowsTest, APayIsWorkedOutFromSalesAndAttendanceAndBookedNegated)
{
    commissionPerPiece(10);
    const int wang = paidEmployee("小王", 3000, 18);
    SysDao().SaveWorkDays(2024, 3, 20);
    TExpensesEditFrm w;
    w.show();
    // The pay page opens on top, with the current year and the per-piece mode taken from the
    // settings.
    EXPECT_EQ(child<QTabWidget>(&w, "tabPages")->currentIndex(), TExpensesEditFrm::PayPage);
    QWidget *pay = page(&w, "pagePay");
    EXPECT_EQ(child<QComboBox>(pay, "cmbYear")->currentText(), QString::number(QDate::currentDate().year()) + "年");
    EXPECT_EQ(child<QComboBox>(pay, "cmbMode")->currentData().value<CodeInfo>().Id, 25);
    EXPECT_EQ(text(pay, "edtPerPiece"), "10");
    EXPECT_TRUE(child<QLineEdit>(pay, "edtPerPiece")->isEnabled());
    // Only the box of the chosen mode is enabled.
    EXPECT_FALSE(child<QLineEdit>(pay, "edtRate")->isEnabled());
    EXPECT_EQ(child<QLabel>(pay, "lblPayHint1")->text(),
              "缺勤扣除 = 底薪 x (本月工作天数 - 本月上班天数) / 本月工作天数 。");

    choosePeriod(pay, 2024, 3);
    // The work days of March are set: no button offers to set them.
    EXPECT_TRUE(child<QPushButton>(pay, "btnSetWorkDays")->isHidden());
    EXPECT_EQ(child<QLabel>(pay, "lblDaysWorkedHint")->text(),
              "考勤 18 天，全部计入上班天数（请假、旷工、休息不计）。");
    EXPECT_EQ(child<QComboBox>(pay, "cmbEmployee")->currentText(), "小王");
    EXPECT_EQ(text(pay, "edtBase"), "3000");
    EXPECT_EQ(text(pay, "edtPieces"), "12");
    EXPECT_EQ(text(pay, "edtSellAmount"), "600");
    EXPECT_EQ(text(pay, "edtWorkDays"), "20");
    EXPECT_EQ(text(pay, "edtWorkedDays"), "18");
    EXPECT_EQ(text(pay, "edtCommission"), "120");
    // The absence deduction keeps two decimals, while the other figures drop them.
    EXPECT_EQ(text(pay, "edtAbsence"), "300.00");
    EXPECT_EQ(text(pay, "edtTotal"), "2820");
    type(pay, "edtBonus", "50");
    type(pay, "edtTax", "200");
    type(pay, "edtLateness", "30");
    EXPECT_EQ(text(pay, "edtTotal"), "2640");
    SaveScreenshot(&w, "pay-entry");

    child<QDateEdit>(pay, "dtPayDate")->setDate(QDate(2024, 4, 5));
    setText(pay, "edtPayRemark", "三月工资");
    confirm(pay);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    EXPECT_EQ(entries(), QStringList({QString("10|-2640|-1|-1|%1|三月工资").arg(wang)}));
    // The pay date, not the chosen period, becomes the entry's date.
    EXPECT_EQ(scalar("select IncomeDate from OtherIncome").left(10), "2024-04-05");
    m_seam->messages.clear();
    // A second confirm of the same pay is refused as saved already.
    confirm(pay);
    EXPECT_EQ(m_seam->messages, QStringList({kAgain}));
    // The other page keeps its own flag.
    child<QTabWidget>(&w, "tabPages")->setCurrentIndex(TExpensesEditFrm::ExpensePage);
    EXPECT_FALSE(w.IsSaved());
}

TEST_P(MoneyEntryWindowsTest, ThePayPageRecomputesAsEachChoiceChanges)
{
    commissionPerPiece(10);
    paidEmployee("小王", 3000, 18);
    const EmployeeInfo li = employee("小李"); // base 3000, no login, no sales, no attendance
    EmployeeInfo zhao = employee("小赵");
    zhao.Salary = 2000;
    EmployeeDao().UpdateEmployee(zhao);
    SysDao().SaveWorkDays(2024, 3, 20);
    TExpensesEditFrm w;
    w.show();
    QWidget *pay = page(&w, "pagePay");
    choosePeriod(pay, 2024, 3);
    // Zhao has base 2000, no sales and no attendance: commission 0, absence 2000 × 20 / 20 =
    // 2000.00, total 0.
    choose(pay, "cmbEmployee", zhao.Id);
    // E, W, T: his base, no sales, no days worked: the whole base is deducted.
    EXPECT_EQ(text(pay, "edtBase"), "2000");
    EXPECT_EQ(text(pay, "edtPieces"), "0");
    EXPECT_EQ(text(pay, "edtWorkedDays"), "0");
    EXPECT_EQ(text(pay, "edtCommission"), "0");
    EXPECT_EQ(text(pay, "edtAbsence"), "2000.00");
    EXPECT_EQ(text(pay, "edtTotal"), "0");
    choose(pay, "cmbEmployee", li.Id);
    EXPECT_EQ(text(pay, "edtBase"), "3000");
    EXPECT_EQ(text(pay, "edtAbsence"), "3000.00");
    // Index 0 is Wang again, at 2820.
    child<QComboBox>(pay, "cmbEmployee")->setCurrentIndex(0);
    EXPECT_EQ(text(pay, "edtTotal"), "2820");

    // A month whose work days are not set: no absence deduction.
    EXPECT_TRUE(PeriodLists::SelectMonth(child<QComboBox>(pay, "cmbMonth"), 4));
    EXPECT_EQ(text(pay, "edtWorkDays"), "未设置");
    EXPECT_EQ(text(pay, "edtWorkedDays"), "0");
    EXPECT_EQ(text(pay, "edtPieces"), "0");
    // An absence of 0 shows without decimals, unlike a worked-out deduction.
    EXPECT_EQ(text(pay, "edtAbsence"), "0");
    EXPECT_EQ(text(pay, "edtTotal"), "3000");
    EXPECT_TRUE(PeriodLists::SelectMonth(child<QComboBox>(pay, "cmbMonth"), 3));
    EXPECT_EQ(text(pay, "edtTotal"), "2820");

    // The mode: by sales amount (5 % of 600), then none.
    choose(pay, "cmbMode", 26);
    EXPECT_FALSE(child<QLineEdit>(pay, "edtPerPiece")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(pay, "edtRate")->isEnabled());
    EXPECT_EQ(text(pay, "edtCommission"), "30");
    EXPECT_EQ(text(pay, "edtTotal"), "2730");
    type(pay, "edtRate", "10");
    EXPECT_EQ(text(pay, "edtCommission"), "60");
    // Mode 27 pays no commission, leaving 3000 − 300 = 2700, with both boxes greyed.
    choose(pay, "cmbMode", 27);
    EXPECT_FALSE(child<QLineEdit>(pay, "edtPerPiece")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(pay, "edtRate")->isEnabled());
    // A greyed box is sky blue and its figure can still be read on it.
    for (const char *name : {"edtPerPiece", "edtRate"}) {
        const QPalette greyed = child<QLineEdit>(pay, name)->palette();
        const QColor base = greyed.color(QPalette::Disabled, QPalette::Base);
        EXPECT_EQ(base, QColor(166, 202, 240)) << name;
        EXPECT_GE(base.lightness() - greyed.color(QPalette::Disabled, QPalette::Text).lightness(), 100) << name;
    }
    EXPECT_EQ(text(pay, "edtCommission"), "0");
    EXPECT_EQ(text(pay, "edtTotal"), "2700");
    choose(pay, "cmbMode", 25);
    // 2.5 per piece × 12 pieces = 30.
    type(pay, "edtPerPiece", "2.5");
    EXPECT_EQ(text(pay, "edtCommission"), "30");

    // Typing in a part recomputes only the total.
    type(pay, "edtAbsence", "100");
    EXPECT_EQ(text(pay, "edtCommission"), "30");
    EXPECT_EQ(text(pay, "edtTotal"), "2930");
    // A typed commission of 500 gives 3000 + 500 − 100 = 3400, and the typed absence stays.
    type(pay, "edtCommission", "500");
    EXPECT_EQ(text(pay, "edtAbsence"), "100");
    EXPECT_EQ(text(pay, "edtTotal"), "3400");
    // A blank commission counts as 0: 3000 − 100 = 2900.
    type(pay, "edtCommission", "");
    EXPECT_EQ(text(pay, "edtTotal"), "2900");
}

TEST_P(MoneyEntryWindowsTest, PayRefusalsNameTheirFieldAndWriteNothing)
{
    commissionPerPiece(10);
    paidEmployee("小王", 3000, 18);
    SysDao().SaveWorkDays(2024, 3, 20);
    struct Case
    {
        const char *field;
        const char *typed;
        QString refusal;
    };
    const Case cases[] = {
        {"edtTotal", "", "工资支付金额为空！"},
        {"edtTotal", "-", "工资支付金额为空！"},
        {"edtTotal", "0.004", "工资支付金额为空！"},
        {"edtTotal", "-100", "工资总支出必须大于0!"},
        {"edtTotal", "1000000000", "工资总支出数值过大,请检查输入!"},
        {"edtCommission", "-1", "提成金额不能小于0!"},
        {"edtBonus", "-0.5", "本月奖金不能小于0!"},
        {"edtTax", "1000000000", "税金保险数值过大,请检查输入!"},
        {"edtLateness", "-30", "迟到早退扣除不能小于0!"},
        {"edtAbsence", "1000000000", "缺勤扣除数值过大,请检查输入!"},
        {"edtAbsence", "-1000000000", "缺勤扣除数值过大,请检查输入!"},
    };
    // Each case uses a fresh window on March for Wang; the refusal must be the only message, and
    // nothing may be written.
    for (const Case &c : cases) {
        TExpensesEditFrm w;
        w.show();
        QWidget *pay = page(&w, "pagePay");
        choosePeriod(pay, 2024, 3);
        setText(pay, c.field, QString::fromUtf8(c.typed));
        if (QString::fromLatin1(c.field) != "edtTotal")
            setText(pay, "edtTotal", "100"); // a bookable total: the part is what is refused
        m_seam->messages.clear();
        EXPECT_FALSE(w.Save());
        EXPECT_EQ(m_seam->messages, QStringList({"warning:" + c.refusal})) << c.field << " " << c.typed;
        EXPECT_TRUE(entries().isEmpty());
    }
    // More days worked than set: the extra day is paid at the daily rate
    // (3000 / 17), shown and booked as it comes out.
    SysDao().SaveWorkDays(2024, 3, 17);
    TExpensesEditFrm w;
    w.show();
    choosePeriod(page(&w, "pagePay"), 2024, 3);
    EXPECT_EQ(text(&w, "edtAbsence"), "-176.47");
    EXPECT_EQ(text(&w, "edtTotal"), "3296.47");
    m_seam->messages.clear();
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries()[0].section('|', 1, 1), "-3296.47");
}

TEST_P(MoneyEntryWindowsTest, AHugeRateIsRefusedNeverCutToASmallCommission)
{
    commissionPerPiece(10);
    const int wang = paidEmployee("小王", 3000, 18);
    // March: 12 pieces for 600 and one more for 478.70, 1078.70 in all.
    PdtStockDao().SaveSale("P01", "", 1, 478.7, 0, 478.7, "", SysDao().FindEmployeeSysUser(wang), QDate(2024, 3, 10),
                           1, -1, "", {}, {});
    SysDao().SaveWorkDays(2024, 3, 20);
    // Typed into the real boxes: the commission shown, and what is booked
    // (the figure worked out, never its text read back) or the refusal.
    const struct
    {
        int mode;
        const char *box;
        const char *typed;
        const char *commission;
        const char *total;
        QString outcome; // the booked amount, or the refusal
    } cases[] = {
        {26, "edtRate", "5", "53.94", "2753.94", "-2753.94"},
        {26, "edtRate", "1000", "10787", "13487", "-13487"},
        // Beyond the cents a double holds, shown as computed (never "1.07").
        {26, "edtRate", "99999999999999", "1078699999999989.25", "",
         "warning:提成金额数值过大,请检查输入!"},
        // A commission just within the bound, a total beyond it.
        {26, "edtRate", "92704000", "999998048", "1000000748", "warning:工资总支出数值过大,请检查输入!"},
        {25, "edtPerPiece", "999999999999999", "12999999999999988", "",
         "warning:提成金额数值过大,请检查输入!"},
        {25, "edtPerPiece", "2.5", "32.5", "2732.5", "-2732.5"},
    };
    // For rate 92704000, 1078.70 × 927040 = 999998048 stays within the bound, but the total
    // 999998048 + 3000 − 300 = 1000000748 does not. Per piece, 999999999999999 × 13 shows as
    // 12999999999999988, the nearest double.
    for (const auto &c : cases) {
        TExpensesEditFrm w;
        w.show();
        QWidget *pay = page(&w, "pagePay");
        choosePeriod(pay, 2024, 3);
        choose(pay, "cmbMode", c.mode);
        type(pay, c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(pay, "edtCommission"), c.commission) << c.typed;
        // Only the huge-rate case is kept as a screenshot.
        if (QByteArray(c.typed) == "99999999999999")
            SaveScreenshot(&w, "pay-huge-rate");
        m_seam->messages.clear();
        confirm(pay);
        if (c.outcome.startsWith("warning:")) {
            EXPECT_EQ(m_seam->messages, QStringList({c.outcome})) << c.typed;
            EXPECT_TRUE(entries().isEmpty()) << c.typed;
        } else {
            EXPECT_EQ(text(pay, "edtTotal"), c.total) << c.typed;
            EXPECT_EQ(m_seam->messages, QStringList({kSaved})) << c.typed;
            EXPECT_EQ(entries(), QStringList({QString("10|%1|-1|-1|%2|").arg(c.outcome).arg(wang)})) << c.typed;
            // The booked row is deleted, so entries() holds only the next case's row.
            BaseDao().ExecSql("delete from OtherIncome");
        }
    }
}

// Seven days of state 34 and one of state 32: only the seven count, so absence is 3000 × 13 / 20 =
// 1950.00 and the total 3000 + 120 − 1950 = 1170.
TEST_P(MoneyEntryWindowsTest, DaysOfAbsenceAreNotCountedAsWorkedAndTheHintSaysSo)
{
    commissionPerPiece(10);
    const int wang = paidEmployee("小王", 3000, 7);
    EmployeeDao().SetWorkState(wang, QDate(2024, 3, 8), 32); // 旷工
    SysDao().SaveWorkDays(2024, 3, 20);
    TExpensesEditFrm w;
    w.show();
    QWidget *pay = page(&w, "pagePay");
    choosePeriod(pay, 2024, 3);
    EXPECT_EQ(text(pay, "edtWorkedDays"), "7");
    EXPECT_EQ(child<QLabel>(pay, "lblDaysWorkedHint")->text(),
              "考勤 8 天，计入上班天数 7 天；不计：旷工 1 天。");
    // 13 days missed of 20.
    EXPECT_EQ(text(pay, "edtAbsence"), "1950.00");
    EXPECT_EQ(text(pay, "edtTotal"), "1170");
    SaveScreenshot(&w, "pay-days-not-counted");
}

// Bonus, tax and lateness belong to one employee. Choosing another employee, switching back or
// reopening the window resets each to 0.
TEST_P(MoneyEntryWindowsTest, AnotherEmployeeStartsWithoutThePreviousBonusTaxAndLateness)
{
    commissionPerPiece(10);
    paidEmployee("小王", 3000, 18);
    const EmployeeInfo li = employee("小李");
    SysDao().SaveWorkDays(2024, 3, 20);
    TExpensesEditFrm w;
    w.show();
    QWidget *pay = page(&w, "pagePay");
    choosePeriod(pay, 2024, 3);
    type(pay, "edtBonus", "50");
    type(pay, "edtTax", "200");
    type(pay, "edtLateness", "30");
    EXPECT_EQ(text(pay, "edtTotal"), "2640");
    choose(pay, "cmbEmployee", li.Id);
    for (const char *part : {"edtBonus", "edtTax", "edtLateness"})
        EXPECT_EQ(text(pay, part), "0") << part;
    EXPECT_EQ(text(pay, "edtTotal"), "0"); // no day worked: the whole base is deducted
    child<QComboBox>(pay, "cmbEmployee")->setCurrentIndex(0);
    EXPECT_EQ(text(pay, "edtBonus"), "0");
    // Back on Wang without the parts, the total is 2820, not 2640.
    EXPECT_EQ(text(pay, "edtTotal"), "2820");
    // Reopening the window starts afresh too.
    type(pay, "edtBonus", "80");
    // Hiding and showing again counts as reopening.
    w.hide();
    w.show();
    EXPECT_EQ(text(pay, "edtBonus"), "0");
}

// The question comes when the employee already has a pay dated in the pay date's month. It names
// that month, April, although the period chosen is March.
TEST_P(MoneyEntryWindowsTest, PayingAnEmployeeTwiceInAMonthAsksFirst)
{
    commissionPerPiece(10);
    const int wang = paidEmployee("小王", 3000, 18);
    const EmployeeInfo li = employee("小李"); // base 3000, every work day worked
    for (int day = 1; day <= 20; ++day)
        EmployeeDao().SetWorkState(li.Id, QDate(2024, 3, day), 34);
    SysDao().SaveWorkDays(2024, 3, 20);
    // Each pay is made in a fresh window for March, with only the employee and pay date changed;
    // the seam's messages are cleared just before saving.
    const auto payOn = [this](const QDate &day, int employeeId) {
        TExpensesEditFrm w;
        w.show();
        QWidget *pay = page(&w, "pagePay");
        choosePeriod(pay, 2024, 3);
        choose(pay, "cmbEmployee", employeeId);
        child<QDateEdit>(pay, "dtPayDate")->setDate(day);
        m_seam->messages.clear();
        return w.Save();
    };
    EXPECT_TRUE(payOn(QDate(2024, 4, 5), wang));
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    const QString question = "question:重复支付：小王 在 2024年4月 已领过工资（2024-04-05 支付 2820 元），确认继续吗？";
    // 否 writes nothing.
    EXPECT_FALSE(payOn(QDate(2024, 4, 30), wang));
    // With no answer queued, the save returns false after the question, and only the question is
    // recorded.
    EXPECT_EQ(m_seam->messages, QStringList({question}));
    EXPECT_EQ(entries().size(), 1);
    // Another employee, or the next month, is not asked about.
    EXPECT_TRUE(payOn(QDate(2024, 4, 30), li.Id));
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    EXPECT_TRUE(payOn(QDate(2024, 5, 1), wang));
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    // 是 books it.
    m_seam->answers = {true};
    EXPECT_TRUE(payOn(QDate(2024, 4, 30), wang));
    EXPECT_EQ(m_seam->messages, QStringList({question, kSaved}));
    // Rows come in Id order: Wang on 5 April, Li, Wang on 1 May, then Wang's confirmed second
    // April pay.
    EXPECT_EQ(entries(), QStringList({QString("10|-2820|-1|-1|%1|").arg(wang), QString("10|-3000|-1|-1|%1|").arg(li.Id),
                                      QString("10|-2820|-1|-1|%1|").arg(wang), QString("10|-2820|-1|-1|%1|").arg(wang)}));

    // A pay taken back, and its reversal, are no pay of the month.
    for (const QString &id : table(QString("select Id from OtherIncome where EmployeeId = %1 and IncomeDate < '2024-05-01'")
                                       .arg(wang))) {
        // Both April pays of Wang are reversed on 30 April; a result above 0 counts as success,
        // and the refusal text is printed otherwise.
        QString refusal;
        EXPECT_GT(PdtStockDao().Reverse(EntryKind::Money, id.toLongLong(), QDate(2024, 4, 30), "付错了", m_login.UserId,
                                        &refusal),
                  0)
            << refusal.toStdString();
    }
    // With both April pays reversed, the same pay books without a question.
    EXPECT_TRUE(payOn(QDate(2024, 4, 30), wang));
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
}

// With no employee in the database the employee box is empty and the base shows 0, so even a total
// of 100 is refused for the missing employee.
TEST_P(MoneyEntryWindowsTest, APayNeedsAnEmployee)
{
    TExpensesEditFrm w;
    w.show();
    QWidget *pay = page(&w, "pagePay");
    EXPECT_EQ(child<QComboBox>(pay, "cmbEmployee")->count(), 0);
    EXPECT_EQ(text(pay, "edtBase"), "0");
    setText(pay, "edtTotal", "100");
    confirm(pay);
    EXPECT_EQ(m_seam->messages, QStringList({"warning:请选择薪酬支付对象！"}));
    EXPECT_TRUE(entries().isEmpty());
}

TEST_P(MoneyEntryWindowsTest, TheWorkDaysButtonNeedsTheSettingsPermissionAndRereadsTheMonth)
{
    commissionPerPiece(10);
    paidEmployee("小王", 3000, 18);
    TExpensesEditFrm w;
    w.show();
    QWidget *pay = page(&w, "pagePay");
    choosePeriod(pay, 2024, 3);
    // Without work days for March there is no deduction, and the total is 3000 + 120 = 3120.
    EXPECT_EQ(text(pay, "edtWorkDays"), "未设置");
    EXPECT_EQ(text(pay, "edtTotal"), "3120");

    // With flag 27 off, the button only warns and keeps offering to set the days.
    m_login.Flags[27] = false;
    child(pay, "btnSetWorkDays")->click();
    EXPECT_EQ(m_seam->messages, QStringList({kNoModule}));
    EXPECT_EQ(child<QPushButton>(pay, "btnSetWorkDays")->text(), "工作天数未设置，点此设置");

    m_login.Flags[27] = true;
    m_seam->messages.clear();
    bool opened = false;
    // The handler runs while the modal setting window is open and saves 20 work days for March, as
    // the user would.
    ModalWindows::whenOpen<TWorktimeSettingFrm>([&opened](TWorktimeSettingFrm &) {
        opened = true;
        SysDao().SaveWorkDays(2024, 3, 20);
    });
    child(pay, "btnSetWorkDays")->click();
    EXPECT_TRUE(opened);
    // After the setting window closes, the page rereads the month and shows 20.
    EXPECT_EQ(text(pay, "edtWorkDays"), "20");
    // Set now: the button is gone, and comes back for a month not set.
    EXPECT_TRUE(child<QPushButton>(pay, "btnSetWorkDays")->isHidden());
    EXPECT_TRUE(PeriodLists::SelectMonth(child<QComboBox>(pay, "cmbMonth"), 4));
    EXPECT_FALSE(child<QPushButton>(pay, "btnSetWorkDays")->isHidden());
    EXPECT_TRUE(PeriodLists::SelectMonth(child<QComboBox>(pay, "cmbMonth"), 3));
    // Back on March the days are read again: 300.00 is deducted and the total is 2820.
    EXPECT_EQ(text(pay, "edtAbsence"), "300.00");
    EXPECT_EQ(text(pay, "edtTotal"), "2820");
}

LUMORA_STAFF_ENGINES(MoneyEntryWindowsTest);

} // namespace
