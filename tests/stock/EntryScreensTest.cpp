/*
 * Drives the four trade entry screens end to end through their widgets on a seeded catalogue, then
 * checks both the messages the screens raised and the rows they wrote. The fixture seeds nodes,
 * style groups, parties and a login with every permission. Its helpers find widgets by object
 * name, type through each field's key filter and press confirm. Each message lands in
 * m_seam->messages prefixed by its kind, and questions are answered from m_seam->answers in queue
 * order, so a test queues an answer before the confirm that asks. Ledger rows are read back with
 * rows and scalar, with columns joined by |.
 */
#include "../catalogue/CatalogueFixture.h"

#include "DbError.h"
#include "LoginInfo.h"
#include "OperationLog.h"
#include "PdtStockDao.h"
#include "PdtStyleDao.h"
#include "Screenshots.h"
#include "TPdtBuyFrm.h"
#include "TPdtBuyReturnFrm.h"
#include "TPdtSellFrm.h"
#include "TPdtSellReturnFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Refusal raised when an entry is confirmed again with nothing changed since it was booked.
const QString kSaved = "warning:信息已保存!";
// Raised when the chosen node is a category or the tree root.
const QString kCategory = "warning:不能对商品类别进行操作!";
// Raised when the database refuses a write, as the ledger failure test shows, not only when the
// permission is missing.
const QString kNoWrite = "warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!";

// A catalogue with a category, a product of two style groups (颜色: 红 蓝,
// 尺码: M XL), one without groups and one bound to a group without values;
// two suppliers and two clients; a logged-in user with every permission.
class EntryScreensTest : public CatalogueTest
{
protected:
    // Style groups and values are created before the bindings refer to them, and the master tree
    // is loaded last, after every node exists. P0103 is bound only to the material group, which
    // never gets a value, and P0102 has no binding. Suppliers and clients are inserted in order,
    // so combo index 1 shows up as id 2 in the expected rows.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        storeNode("P01", "P", true, 1, 0, "服装");
        storeNode("P0101", "P01", false, 1, 0, "T恤");
        storeNode("P0102", "P01", false, 2, 1, "袜子");
        storeNode("P0103", "P01", false, 3, 2, "围巾");
        PdtStyleDao styles;
        colour = {"", "颜色", styles.AddGroup("颜色")};
        size = {"", "尺码", styles.AddGroup("尺码")};
        const StyleInfo material{"", "材质", styles.AddGroup("材质")};
        red = styles.AddValue(colour.Id, "红");
        blue = styles.AddValue(colour.Id, "蓝");
        m = styles.AddValue(size.Id, "M");
        xl = styles.AddValue(size.Id, "XL");
        styles.ReplaceBindings("P0101", {colour, size});
        styles.ReplaceBindings("P0103", {material});
        BaseDao dao;
        dao.InsertRow("SupplierInfo", {"SupplierName"}, {"一号供应商"});
        dao.InsertRow("SupplierInfo", {"SupplierName"}, {"二号供应商"});
        dao.InsertRow("ClientInfo", {"ClientName"}, {"张三"});
        dao.InsertRow("ClientInfo", {"ClientName"}, {"李四"});
        // The first user by id becomes the logged-in user. The fixture hands over the address of
        // login, and tests later flip login.Flags and expect the screens to see the change.
        login.UserId = scalar("select Id from SysUser order by Id").toInt();
        login.UserName = "Admin";
        login.Flags.fill(true);
        CommonInfo::GetInstance().SetLoginInfo(&login);
        ProductTree::LoadMaster();
    }
    void TearDown() override
    {
        // The editor hooks are static, and tests set lambdas that capture local screens by
        // reference, so the hooks are cleared before the next test.
        TPdtBuyFrm::SupplierEditor = {};
        TPdtSellFrm::ClientEditor = {};
        CatalogueTest::TearDown();
    }

    // Finds a child by object name. A missing one is recorded as a test failure naming it, and
    // null is returned.
    template <typename T = QLineEdit>
    static T *w(QWidget *screen, const char *name)
    {
        T *c = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString text(QWidget *screen, const char *name) { return w(screen, name)->text(); }
    // Types into a field as a user would, through its key filter.
    static void type(QWidget *screen, const char *name, const QString &typed)
    {
        // Selecting all and pressing Backspace clears the field first, so an empty string leaves
        // it empty. ASCII text goes key by key so the field's filter sees every keystroke; if any
        // character is outside ASCII, the whole text is inserted directly.
        QLineEdit *e = w(screen, name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        bool ascii = true;
        for (QChar ch : typed)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, typed);
        else
            e->insert(typed);
    }
    static void confirm(QWidget *screen) { w<QPushButton>(screen, "btnConfirm")->click(); }

    // Shows the screen and chooses the node and, for T恤, 红 and XL.
    void open(TradeEntryFrm &screen, const QString &code = "P0101")
    {
        screen.show();
        screen.TreePanel()->SelectNode(find(screen.TreePanel()->Tree().RootNode(), code));
        // Index 1 of the second style group picks XL; the first group stays at its first value, 红.
        if (code == "P0101")
            w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(1);
    }
    // Builds the style string the ledger stores, group:value pairs joined by commas. With group
    // ids 1 and 2 and value ids 1 and 4, it reads 1:1,2:4.
    QString redXl() const { return QString("%1:%2,%3:%4").arg(colour.Id).arg(red).arg(size.Id).arg(xl); }

    void stock(double count, double price, const QString &code = "P0101")
    {
        // Books a purchase straight through the DAO so that stock and a cost exist before any
        // screen opens; only P0101 gets a style string.
        PdtStockDao().SavePurchase(code, code == "P0101" ? redXl() : "", count, price, 0, count * price, "红 XL", 1,
                                   login.UserId, QDate::currentDate(), "", {}, {});
    }

    LoginInfo login;
    StyleInfo colour, size;
    // The value ids stay -1 until SetUp stores the values.
    int red = -1, blue = -1, m = -1, xl = -1;
};

TEST_P(EntryScreensTest, PurchaseFiguresFollowAndTheOpenAmountIsBooked)
{
    TPdtBuyFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "采购数据录入");
    EXPECT_EQ(text(&screen, "edtExtra"), "0");
    EXPECT_EQ(screen.ProductPanel()->ChosenStyleName(), "红 XL");
    type(&screen, "edtPrice", "5");
    type(&screen, "edtCount", "10");
    type(&screen, "edtExtra", "10");
    // Total is price × count plus extra, 5 × 10 + 10 = 60. Paid follows the total, and the open
    // field stays empty while nothing is owed.
    EXPECT_EQ(text(&screen, "edtTotal"), "60");
    EXPECT_EQ(text(&screen, "edtPaid"), "60");
    EXPECT_EQ(text(&screen, "edtOpen"), "");
    type(&screen, "edtPaid", "40");
    EXPECT_EQ(text(&screen, "edtOpen"), "20");
    // Index 1 picks the second supplier, which is booked as SupplierId 2.
    w<QComboBox>(&screen, "cmbParty")->setCurrentIndex(1);
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功！"}));
    SaveScreenshot(&screen, "TPdtBuyFrm");
    EXPECT_EQ(rows("select PdtCode, PdtStyleString, IncCount, IncPrice, ExtraPay, ActuallyPay, ShouldPay, SupplierId, "
                   "OperatorId from PdtIncRecord"),
              QStringList({QString("P0101|%1|10|5|10|40|20|2|%2").arg(redXl()).arg(login.UserId)}));
    // Paying 40 of 60 leaves 20 owed to the supplier, and that amount is stored negated.
    EXPECT_EQ(rows("select ClientId, SupplierId, ShouldIncomeAmount, ShouldIncomeType from ShouldIncomeAmount"),
              QStringList({"-1|2|-20|40"}));
    // The extra cost is folded into the unit cost: 60 / 10 = 6.
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"10|6"}));
    EXPECT_EQ(scalar("select PdtStyleStringName from PdtStyleStringMap"), "红 XL");

    // Twice without a change is refused; a changed remark books again.
    m_seam->messages.clear();
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({kSaved}));
    type(&screen, "edtRemark", "第二批");
    confirm(&screen);
    EXPECT_EQ(scalar("select count(*) from PdtIncRecord"), "2");
    // The typed price stays in its field after booking.
    EXPECT_EQ(text(&screen, "edtPrice"), "5");
}

TEST_P(EntryScreensTest, SupplierReturnSubtractsTheExtraCost)
{
    // Five units at cost 6 give the return something to take back.
    stock(5, 6);
    TPdtBuyReturnFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "采购退货数据录入");
    EXPECT_EQ(text(&screen, "edtStock"), "5");
    EXPECT_EQ(text(&screen, "edtCost"), "6");
    // Supplier returns offer no button to edit the party list.
    EXPECT_EQ(screen.findChild<QPushButton *>("btnEditParty"), nullptr);
    type(&screen, "edtPrice", "8");
    type(&screen, "edtCount", "2");
    type(&screen, "edtExtra", "1");
    // The return total subtracts the extra: 8 × 2 − 1 = 15.
    EXPECT_EQ(text(&screen, "edtTotal"), "15");
    type(&screen, "edtPaid", "10");
    EXPECT_EQ(text(&screen, "edtOpen"), "5");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:采购退货成功！"}));
    SaveScreenshot(&screen, "TPdtBuyReturnFrm");
    // Profit is (8 − 6) × 2 − 1 = 3. Stock drops from 5 to 3 and the cost stays 6.
    EXPECT_EQ(rows("select ReturnCount, ReturnPrice, ExtraPay, Profit, ActuallyIncome, ShouldIncome from "
                   "SupplierPdtReturn"),
              QStringList({"2|8|1|3|10|5"}));
    // The default supplier index 0 is id 1. What that supplier still owes, 15 − 10 = 5, is stored
    // positive.
    EXPECT_EQ(scalar("select ShouldIncomeAmount from ShouldIncomeAmount where SupplierId = 1"), "5");
    EXPECT_EQ(rows("select PdtCount, PdtPrice from PdtCount"), QStringList({"3|6"}));
}

TEST_P(EntryScreensTest, SaleThroughTheWindowBooksWhatTheLedgerSays)
{
    stock(10, 6);
    TPdtSellFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "销售数据录入");
    EXPECT_EQ(w<QDateEdit>(&screen, "dtDate")->date(), QDate::currentDate());
    EXPECT_EQ(text(&screen, "edtStock"), "10");
    EXPECT_EQ(text(&screen, "edtCost"), "6");
    type(&screen, "edtPrice", "9");
    type(&screen, "edtCount", "4");
    type(&screen, "edtExtra", "2");
    EXPECT_EQ(text(&screen, "edtTotal"), "34");
    EXPECT_EQ(text(&screen, "edtPaid"), "34");
    // The profit field is per unit against cost, 9 − 6 = 3, with the extra left out.
    EXPECT_EQ(text(&screen, "edtProfit"), "3");
    EXPECT_EQ(text(&screen, "edtOpen"), "");

    // An ordinary client must settle in full.
    type(&screen, "edtPaid", "30");
    EXPECT_EQ(text(&screen, "edtOpen"), "4");
    // The party list stays disabled until VIP is chosen.
    EXPECT_FALSE(w<QComboBox>(&screen, "cmbParty")->isEnabled());
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"warning:应收金额不为0,此客户有账务往来,请把客户类型更改为vip用户,"
                                             "若用户不在列表中，请先添加用户!"}));
    // The refused entry wrote no sale.
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord"), "0");

    w<QRadioButton>(&screen, "rbVip")->click();
    EXPECT_TRUE(w<QComboBox>(&screen, "cmbParty")->isEnabled());
    w<QComboBox>(&screen, "cmbParty")->setCurrentIndex(1);
    // Source index 2 is booked as ClientFromType 3.
    w<QComboBox>(&screen, "cmbComeFrom")->setCurrentIndex(2);
    // The quotes and percent sign check that the remark reaches the database verbatim.
    type(&screen, "edtRemark", "老客户 'VIP' 100%");
    m_seam->messages.clear();
    confirm(&screen);
    ASSERT_EQ(m_seam->messages, QStringList({"info:保存成功！"}));
    // The stock shown is what the sale left; the entry stays as typed.
    EXPECT_EQ(text(&screen, "edtStock"), "6");
    EXPECT_EQ(text(&screen, "edtCount"), "4");
    SaveScreenshot(&screen, "TPdtSellFrm");

    const QDate today = QDate::currentDate();
    // Booked profit is (9 − 6) × 4 − 2 = 10. Client index 1 is id 2, and the open 4 is stored
    // positive as owed by the client.
    EXPECT_EQ(rows("select PdtCode, PdtStyleString, PdtCount, PdtPrice, PdtProfit, ExtraPay, ActuallyIncome, "
                   "ShouldIncome, SaleId, ClientId, ClientFromType, Rem from PdtDecRecord"),
              QStringList({QString("P0101|%1|4|9|10|2|30|4|%2|2|3|老客户 'VIP' 100%").arg(redXl()).arg(login.UserId)}));
    // The date edit's default, today, is stored as an ISO day.
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord where DecDate = '" + today.toString(Qt::ISODate) + "'"), "1");
    EXPECT_EQ(rows("select PdtCode, PdtStyleString, PdtCount, PdtPrice from PdtCount"),
              QStringList({QString("P0101|%1|6|6").arg(redXl())}));
    EXPECT_EQ(rows("select ClientId, SupplierId, ShouldIncomeAmount, ShouldIncomeType from ShouldIncomeAmount "
                   "where ClientId = 2"),
              QStringList({"2|-1|4|42"}));
    EXPECT_EQ(rows(QString("select ShouldIncomeAmount from ShouldIncomeHistory where ClientId = 2 and "
                           "ShouldIncomeYear = %1 and ShouldIncomeMonth = %2")
                       .arg(today.year())
                       .arg(today.month())),
              QStringList({"4"}));
    // The month's cost row equals the 6 units left at cost 6, which is 36.
    EXPECT_EQ(rows(QString("select PdtPrice from PdtCost where CostYear = %1 and CostMonth = %2")
                       .arg(today.year())
                       .arg(today.month())),
              QStringList({"36"}));
    EXPECT_EQ(scalar("select PdtStyleStringName from PdtStyleStringMap where PdtStyleString = '" + redXl() + "'"),
              "红 XL");
}

TEST_P(EntryScreensTest, ClientReturnPostsWhatIsOwedBackNegated)
{
    stock(10, 6);
    TPdtSellReturnFrm screen;
    open(screen);
    EXPECT_EQ(screen.windowTitle(), "顾客退货数据录入");
    // Client returns show no profit field and a fixed list of sources.
    EXPECT_EQ(screen.findChild<QLineEdit *>("edtProfit"), nullptr);
    EXPECT_FALSE(w<QComboBox>(&screen, "cmbComeFrom")->isEditable());
    type(&screen, "edtPrice", "9");
    type(&screen, "edtCount", "1");
    type(&screen, "edtExtra", "1");
    // Here the extra is added: 9 × 1 + 1 = 10.
    EXPECT_EQ(text(&screen, "edtTotal"), "10");
    type(&screen, "edtPaid", "0");
    EXPECT_EQ(text(&screen, "edtOpen"), "10");
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"warning:应付金额不为0,此客户有账务往来,请把客户类型更改为vip用户,"
                                             "若用户不在列表中，请先添加用户!"}));
    w<QRadioButton>(&screen, "rbVip")->click();
    m_seam->messages.clear();
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:顾客退货成功！"}));
    SaveScreenshot(&screen, "TPdtSellReturnFrm");
    // The default client index 0 is id 1. The 10 owed to that client is stored negated.
    EXPECT_EQ(scalar("select ShouldIncomeAmount from ShouldIncomeAmount where ClientId = 1"), "-10");
    // Profit is −(9 − 6) × 1 − 1 = −4, and the returned unit raises stock from 10 to 11.
    EXPECT_EQ(rows("select PdtCount, PdtPrice, PdtProfit, ShouldPay from ClientPdtReturn"),
              QStringList({"1|9|-4|10"}));
    EXPECT_EQ(rows("select PdtCount from PdtCount"), QStringList({"11"}));
}

TEST_P(EntryScreensTest, RefusalsWriteNothing)
{
    TPdtSellFrm sale;
    TPdtBuyFrm purchase;
    // Each case must be refused with exactly one warning. Blanks, a lone sign or a lone point
    // count as an empty field, category nodes and the root are refused, and P0103 has a group with
    // no value to choose.
    const struct
    {
        TradeEntryFrm *screen;
        const char *node;
        QString price, count, paid;
        QString message;
        // Cases leave the extra at 0 unless they set it.
        QString extra = "0";
    } cases[] = {
        {&purchase, "P0101", "", "1", "5", "warning:采购价格不能为空!"},
        {&purchase, "P0101", "5", " ", "5", "warning:采购数量不能为空!"},
        {&purchase, "P0101", "-", "1", "5", "warning:采购价格不能为空!"},
        {&purchase, "P0101", "5", ".", "5", "warning:采购数量不能为空!"},
        {&purchase, "P0101", "5", "1", "-", "warning:实付不能为空!"},
        {&purchase, "P01", "5", "1", "5", kCategory},
        {&purchase, "P", "5", "1", "5", kCategory},
        {&purchase, "P0103", "5", "1", "5", "warning:商品规格不能为空,请为每个规格组选择一个规格!"},
        {&purchase, "P0101", "5", "1", "5", "warning:额外费用不能为空,没有额外费用请填0!", "-"},
        {&purchase, "P0101", "5", "1", "5", "warning:额外费用不能为空,没有额外费用请填0!", ""},
        {&sale, "P0101", "-", "1", "5", "warning:销售价格不能为空!"},
        {&sale, "P0101", "5", "-", "5", "warning:销售数量不能为空!"},
        {&sale, "P0101", "5", "1", ".", "warning:实收不能为空!"},
        {&sale, "P01", "5", "1", "5", kCategory},
    };
    for (const auto &c : cases) {
        const QString node = QString::fromLatin1(c.node);
        c.screen->show();
        // The root is selected directly rather than found by code.
        if (node == "P")
            c.screen->TreePanel()->SelectNode(c.screen->TreePanel()->Tree().RootNode());
        else
            c.screen->TreePanel()->SelectNode(find(c.screen->TreePanel()->Tree().RootNode(), node));
        type(c.screen, "edtPrice", c.price);
        type(c.screen, "edtCount", c.count);
        type(c.screen, "edtExtra", c.extra);
        type(c.screen, "edtPaid", c.paid);
        // Cleared just before confirm so the check sees only that confirm's message.
        m_seam->messages.clear();
        confirm(c.screen);
        EXPECT_EQ(m_seam->messages, QStringList({c.message})) << c.node << " " << c.price.toStdString() << " "
                                                              << c.count.toStdString() << " " << c.paid.toStdString();
        c.screen->hide();
    }
    // None of the refusals wrote to any ledger table.
    EXPECT_EQ(scalar("select count(*) from PdtIncRecord"), "0");
    EXPECT_EQ(scalar("select count(*) from PdtDecRecord"), "0");
    EXPECT_EQ(scalar("select count(*) from PdtCount"), "0");

    // VIP without any client.
    BaseDao().ExecSql("delete from ClientInfo");
    // With every client deleted, a VIP sale has no party to book against.
    sale.show();
    open(sale);
    w<QRadioButton>(&sale, "rbVip")->click();
    type(&sale, "edtPrice", "5");
    type(&sale, "edtCount", "1");
    m_seam->messages.clear();
    confirm(&sale);
    EXPECT_EQ(m_seam->messages,
              QStringList({"warning:VIP客户不能为空,请先添加! 若无账务往来,客户类型可以选择为普通用户!"}));
}

TEST_P(EntryScreensTest, ProductWithoutStylesAndAnOrdinarySale)
{
    TPdtSellFrm screen;
    open(screen, "P0102");
    // P0102 has no groups, so no style combo exists, and nothing has been stocked for it.
    EXPECT_EQ(screen.findChild<QComboBox *>("cmbStyle0"), nullptr);
    EXPECT_EQ(text(&screen, "edtStock"), "");
    type(&screen, "edtPrice", "2.5");
    type(&screen, "edtCount", "3");
    // 2.5 × 3 = 7.5, and the per-unit profit at cost 0 is the whole price, 2.5.
    EXPECT_EQ(text(&screen, "edtTotal"), "7.5");
    EXPECT_EQ(text(&screen, "edtProfit"), "2.5");
    // Never stocked: the user is asked first; booked anyway, it leaves a negative
    // quantity at cost 0, the whole income as profit and no account.
    m_seam->answers << true;
    // The queued true answers the low-stock question.
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"question:库存不足：当前库存 0，确认继续吗？", "info:保存成功！"}));
    EXPECT_EQ(rows("select PdtStyleString, PdtCount, PdtPrice from PdtCount"), QStringList({"|-3|0"}));
    // The ordinary client is booked as id -1 with nothing owed.
    EXPECT_EQ(rows("select ClientId, PdtProfit, ShouldIncome from PdtDecRecord"), QStringList({"-1|7.5|0"}));
    EXPECT_EQ(scalar("select count(*) from ShouldIncomeAmount"), "0");
}

TEST_P(EntryScreensTest, StyleChangeReadsStockAndKeepsThePrice)
{
    // 7.125 is exact in binary, so the display of 7.13 shows that a tie rounds up.
    stock(4, 7.125);
    TPdtBuyFrm screen;
    open(screen);
    // Index 0 switches to 红 M, which has no stock.
    w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(0);
    type(&screen, "edtPrice", "3");
    type(&screen, "edtCount", "2");
    EXPECT_EQ(text(&screen, "edtStock"), "");
    w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(1);
    EXPECT_EQ(text(&screen, "edtStock"), "4");
    EXPECT_EQ(text(&screen, "edtCost"), "7.13");
    EXPECT_EQ(text(&screen, "edtPrice"), "3");
    // Returning to 红 XL reloads stock and cost and keeps the price, but clears count and total and
    // resets extra to 0.
    EXPECT_EQ(text(&screen, "edtCount"), "");
    EXPECT_EQ(text(&screen, "edtExtra"), "0");
    EXPECT_EQ(text(&screen, "edtTotal"), "");
}

TEST_P(EntryScreensTest, LedgerFailureIsReportedAndWritesNothing)
{
    TPdtBuyFrm screen;
    open(screen);
    type(&screen, "edtPrice", "5");
    type(&screen, "edtCount", "10");
    // Any statement naming PdtIncRecord throws, so the booking fails at its record insert.
    BaseDao::SetStatementHook([](const QString &sql) {
        if (sql.contains("PdtIncRecord"))
            throw DbError("disk I/O error", sql);
    });
    confirm(&screen);
    // The hook is removed right after confirm so that the test's own queries and the retry can
    // run.
    BaseDao::SetStatementHook({});
    EXPECT_EQ(m_seam->messages, QStringList({kNoWrite}));
    EXPECT_FALSE(screen.IsSaved());
    // Neither stock nor cost changed, so none of the booking's other writes remained.
    EXPECT_EQ(scalar("select count(*) from PdtCount"), "0");
    EXPECT_EQ(scalar("select count(*) from PdtCost"), "0");
    // The saved flag stayed clear: the same entry books once the database accepts it.
    m_seam->messages.clear();
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功！"}));
}

// An entry dated on the lock day is refused with the lock named; a user who
// holds the system settings may book it after confirming, and the log says so.
TEST_P(EntryScreensTest, ALockedDayIsRefusedAndTheSettingsPermissionMayBookItAfterConfirming)
{
    const QDate today = QDate::currentDate();
    // Locking today puts the screen's default date on the lock day.
    OperationLogDao().SaveLockDate(today);
    TPdtBuyFrm screen;
    open(screen);
    type(&screen, "edtPrice", "5");
    type(&screen, "edtCount", "10");
    const QString refusal = QString("warning:该日期在账期锁定日 %1 之前或当天,不能记账").arg(today.toString(Qt::ISODate));

    // With flag 27 off there is no question, only the refusal naming the lock date.
    login.Flags[27] = false;
    confirm(&screen);
    EXPECT_EQ(m_seam->messages, QStringList({refusal}));
    EXPECT_FALSE(screen.IsSaved());

    login.Flags[27] = true;
    m_seam->messages.clear();
    // Declining the question books nothing and leaves the entry unsaved.
    m_seam->answers << false;
    confirm(&screen);
    ASSERT_EQ(m_seam->messages.size(), 1);
    EXPECT_TRUE(m_seam->messages[0].startsWith("question:") && m_seam->messages[0].contains("账期锁定日"))
        << m_seam->messages[0].toStdString();
    EXPECT_EQ(scalar("select count(*) from PdtIncRecord"), "0");
    EXPECT_FALSE(screen.IsSaved());

    m_seam->messages.clear();
    m_seam->answers << true;
    confirm(&screen);
    // Accepting gives two messages: the question, then the success.
    EXPECT_EQ(m_seam->messages.size(), 2);
    EXPECT_EQ(m_seam->messages.value(1), "info:保存成功！");
    EXPECT_EQ(scalar("select count(*) from PdtIncRecord"), "1");
    // The log entry marks the booking as confirmed.
    EXPECT_TRUE(scalar("select Detail from OperationLog where Kind = '进货'").contains("(已确认)"));
    // The override ended with the booking: the next entry on the lock day is asked about again.
    m_seam->messages.clear();
    // A changed remark avoids the already-saved refusal, so the lock question is reached again.
    type(&screen, "edtRemark", "再一批");
    confirm(&screen);
    EXPECT_TRUE(m_seam->messages.value(0).startsWith("question:"));
    EXPECT_EQ(scalar("select count(*) from PdtIncRecord"), "1");
}

TEST_P(EntryScreensTest, PermissionsHideCostAndProfit)
{
    for (const bool granted : {true, false}) {
        // Flags 28 and 29 together decide whether cost, profit and their labels show; each round
        // sets both.
        login.Flags[28] = granted;
        login.Flags[29] = granted;
        TPdtSellFrm sale;
        TPdtBuyFrm purchase;
        open(sale);
        open(purchase);
        for (QWidget *screen : {static_cast<QWidget *>(&sale), static_cast<QWidget *>(&purchase)})
            EXPECT_EQ(w(screen, "edtCost")->isVisible(), granted);
        EXPECT_EQ(w(&sale, "edtProfit")->isVisible(), granted);
        bool labelShown = false;
        for (QLabel *l : sale.findChildren<QLabel *>())
            if (l->text() == "单件利润：" || l->text() == "当前成本：")
                labelShown = labelShown || l->isVisible();
        EXPECT_EQ(labelShown, granted);
        // Saving is unaffected.
        stock(10, 6);
        // Opening again re-reads the stock just booked, so the sale does not ask about a
        // shortfall.
        open(sale);
        type(&sale, "edtPrice", "9");
        type(&sale, "edtCount", "1");
        m_seam->messages.clear();
        confirm(&sale);
        EXPECT_EQ(m_seam->messages, QStringList({"info:保存成功！"}));
    }
}

TEST_P(EntryScreensTest, PartyButtonsNeedTheirPermissionAndReloadTheList)
{
    TPdtSellFrm sale;
    TPdtBuyFrm purchase;
    open(sale);
    open(purchase);
    int opened = 0;
    // The client editor hook checks that its parent is the sale screen and adds a client that the
    // reload must then show.
    TPdtSellFrm::ClientEditor = [&](QWidget *parent) {
        EXPECT_EQ(parent, &sale);
        ++opened;
        BaseDao().InsertRow("ClientInfo", {"ClientName"}, {"王五"});
    };
    TPdtBuyFrm::SupplierEditor = [&](QWidget *) {
        ++opened;
        BaseDao().InsertRow("SupplierInfo", {"SupplierName"}, {"三号供应商"});
    };
    // With flags 18 and 20 off, both buttons refuse and no editor runs.
    login.Flags[18] = false;
    login.Flags[20] = false;
    w<QPushButton>(&sale, "btnEditParty")->click();
    w<QPushButton>(&purchase, "btnEditParty")->click();
    EXPECT_EQ(m_seam->messages, QStringList({"warning:您所在的用户组没有权限访问该模块!",
                                             "warning:您所在的用户组没有权限访问该模块!"}));
    EXPECT_EQ(opened, 0);
    login.Flags[18] = true;
    login.Flags[20] = true;
    w<QComboBox>(&sale, "cmbParty")->setCurrentIndex(1);
    w<QPushButton>(&sale, "btnEditParty")->click();
    w<QPushButton>(&purchase, "btnEditParty")->click();
    EXPECT_EQ(opened, 2);
    // After the editor runs, the list is reloaded with three clients and the selection goes back
    // to index 0, even though index 1 was chosen before.
    EXPECT_EQ(w<QComboBox>(&sale, "cmbParty")->count(), 3);
    EXPECT_EQ(w<QComboBox>(&sale, "cmbParty")->currentIndex(), 0);
    // The new supplier follows the two seeded ones.
    EXPECT_EQ(w<QComboBox>(&purchase, "cmbParty")->itemText(2), "三号供应商");
}

// Instantiates every test above once for each engine that the catalogue fixture provides.
LUMORA_CATALOGUE_ENGINES(EntryScreensTest);

} // namespace
