/*
 * Tests EntryScreenFrm through a small subclass that lays out an amount and a remark with no
 * product tree, and turns checked input into a booking closure. Every test runs once per database
 * engine. SetUp opens a test database, takes the lowest SysUser id as the logged-in operator with
 * every permission flag set, and registers that login with CommonInfo; TearDown destroys
 * CommonInfo before the database goes. The RecordingSeamScope member captures the screen's
 * messages as "kind:text" strings, so tests compare exactly what a user would have been told.
 */
#include "BaseDao.h"
#include "CommonInfo.h"
#include "DbError.h"
#include "EntryScreenFrm.h"
#include "LoginInfo.h"
#include "RecordingSeamScope.h"
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Engine = SqlDialect::Engine;

// An entry screen without a product tree, as the income and expense screens
// are built: one figure, a remark, the operator and the date. Its booking
// records what it was given, or fails like the database when told to.
class AmountEntryFrm : public EntryScreenFrm
{
public:
    // The second text is the message shown after a successful booking, recorded later as
    // "info:保存成功!".
    AmountEntryFrm() : EntryScreenFrm(QStringLiteral("其他收入"), QStringLiteral("保存成功!"), nullptr)
    {
        SetHints({QStringLiteral("其他收入为销售以外的收入。")});
        constexpr FieldGrid grid{84, {4, 186, 366}, {90, 90, 96}};
        QFrame *entry = AddSection(QStringLiteral("收入信息"), 2, QStringLiteral("pnlEntry"));
        QLabel *amountLabel = nullptr;
        // The label comes back through the last argument so ShowWithPermission can hide it
        // together with the field.
        amount = AddField(entry, grid, QStringLiteral("金额："), QStringLiteral("edtAmount"), 0, 0, FieldKind::Figure,
                          1, &amountLabel);
        // Login flag 29 decides whether the amount and its label show. The permission test changes
        // the flag between shows, so the check is made each time the screen opens.
        ShowWithPermission(29, {amountLabel, amount});
        remark = AddField(entry, grid, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 1, FieldKind::Text, 3);
        // Editing either field clears the saved flag. That is what lets a second entry be booked:
        // setting the amount to 13 turns IsSaved false again.
        ClearSavedOnChange(amount);
        ClearSavedOnChange(remark);
        AddOperatorSection(grid, QStringLiteral("收入日期:"), QStringLiteral("操作员:"));
        AddConfirm();
        LayoutWithoutTree();
    }

    QLineEdit *amount = nullptr;
    QLineEdit *remark = nullptr;
    // Holds one "amount|remark|operator id|ISO date" string for each booking that ran without
    // throwing.
    QStringList booked;
    // When set, the booking throws a DbError, so the screen takes the path of a database failure.
    bool failing = false;
    int opened = 0;

protected:
    // Returns a refusal when the amount is blank, otherwise a closure the screen runs to book. The
    // entry text is built here, so it holds the values as they were at the time of the check.
    Booking CheckedBooking() override
    {
        // Trimming means an amount of only spaces is refused with the same warning as an empty
        // one.
        if (amount->text().trimmed().isEmpty())
            return Refused(QStringLiteral("金额不能为空!"));
        const QString entry = QStringLiteral("%1|%2|%3|%4")
                                  .arg(amount->text(), remark->text())
                                  .arg(OperatorId())
                                  .arg(Date().toString(Qt::ISODate));
        // failing is read when the closure runs, not when the check is made.
        return [this, entry] {
            if (failing)
                throw DbError("disk I/O error", "insert into OtherIncome");
            booked << entry;
        };
    }
    void Opened() override
    {
        ++opened;
        const ResetScope resetting(this);
        // Only the remark is cleared on opening; the amount keeps its text.
        remark->clear();
    }
};

class EntryScreenTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        LUMORA_SKIP_WITHOUT_ENGINE(GetParam());
        m_db = std::make_unique<TestDatabase>(GetParam());
        // Lowest user id first. The ASSERT stops the test when the database holds no user at all.
        DbRows q = BaseDao().Select("select Id from SysUser order by Id");
        ASSERT_TRUE(q.next());
        login.UserId = q.value(0).toInt();
        login.Flags.fill(true);
        // CommonInfo gets the member's address, so a test that changes login.Flags changes what
        // the screen sees on its next show.
        CommonInfo::GetInstance().SetLoginInfo(&login);
    }
    void TearDown() override
    {
        CommonInfo::Destroy();
        m_db.reset();
    }
    static void confirm(QWidget *screen) { screen->findChild<QPushButton *>("btnConfirm")->click(); }

    std::unique_ptr<TestDatabase> m_db;
    RecordingSeamScope m_seam;
    LoginInfo login;
};

TEST_P(EntryScreenTest, AScreenWithoutTreeIsLaidOutBelowItsToolbar)
{
    AmountEntryFrm screen;
    screen.show();
    EXPECT_EQ(screen.windowTitle(), "其他收入");
    auto *toolbar = screen.findChild<QWidget *>("tbEntry");
    auto *hints = screen.findChild<QWidget *>("pnlHints");
    auto *bottom = screen.findChild<QWidget *>("pnlBottom");
    ASSERT_TRUE(toolbar && hints && bottom);
    EXPECT_NE(screen.findChild<QAbstractButton *>("tbSave"), nullptr);
    EXPECT_NE(screen.findChild<QAbstractButton *>("tbClose"), nullptr);
    // QRect::bottom is top + height - 1, so this asks for exactly three pixels of space under the
    // toolbar.
    EXPECT_EQ(hints->geometry().top(), toolbar->geometry().bottom() + 3);
    EXPECT_GT(bottom->y(), hints->geometry().bottom());
    EXPECT_EQ(screen.width(), bottom->geometry().right() + 11);
    // One hint is "提示：", not numbered.
    QStringList captions;
    for (QLabel *l : hints->findChildren<QLabel *>())
        captions << l->text();
    EXPECT_EQ(captions, QStringList({"提示：", "其他收入为销售以外的收入。"}));
    EXPECT_EQ(screen.findChild<QLabel *>("pnlOperatorHeader")->text(), "操作员");
    // The operator box starts on the logged-in user.
    EXPECT_EQ(screen.findChild<QComboBox *>("cmbOperator")->currentData().value<SysUserInfo>().Id, login.UserId);
    EXPECT_EQ(screen.findChild<QDateEdit *>("dtDate")->date(), QDate::currentDate());
}

TEST_P(EntryScreenTest, SavedFlagRefusalAndFailureMessage)
{
    AmountEntryFrm screen;
    screen.show();
    EXPECT_EQ(screen.opened, 1);
    confirm(&screen);
    // The empty amount is refused before any booking runs.
    EXPECT_EQ(m_seam->messages, QStringList({"warning:金额不能为空!"}));
    EXPECT_TRUE(screen.booked.isEmpty());

    screen.amount->setText("12.5");
    screen.remark->setText("房租");
    screen.failing = true;
    confirm(&screen);
    // The failed booking shows the permission text, not the engine's words.
    EXPECT_EQ(m_seam->messages.last(),
              "warning:您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");
    EXPECT_FALSE(screen.IsSaved());

    // The toolbar's save books like "确定"; a second save of the same entry is refused.
    screen.failing = false;
    screen.findChild<QAbstractButton *>("tbSave")->click();
    screen.findChild<QAbstractButton *>("tbSave")->click();
    // mid(2) skips the two earlier warnings. The second click is refused because nothing changed
    // since the first save.
    EXPECT_EQ(m_seam->messages.mid(2), QStringList({"info:保存成功!", "warning:信息已保存!"}));
    EXPECT_EQ(screen.booked, QStringList({QString("12.5|房租|%1|%2").arg(login.UserId)
                                              .arg(QDate::currentDate().toString(Qt::ISODate))}));
    // A changed field allows the next entry; opening the screen again clears the flag.
    screen.amount->setText("13");
    EXPECT_FALSE(screen.IsSaved());
    confirm(&screen);
    EXPECT_TRUE(screen.IsSaved());
    screen.hide();
    // Hiding and showing again runs Opened a second time, which clears the saved flag and the
    // remark.
    screen.show();
    EXPECT_EQ(screen.opened, 2);
    EXPECT_FALSE(screen.IsSaved());
    EXPECT_EQ(screen.remark->text(), "");
    // Two bookings: 12.5 with its remark, and then 13.
    EXPECT_EQ(screen.booked.size(), 2);
}

TEST_P(EntryScreenTest, PermissionDecidesWhatIsShownEachTimeTheScreenOpens)
{
    AmountEntryFrm screen;
    // False, then true, then false checks that fields can be both hidden and shown again on the
    // same screen.
    for (const bool granted : {false, true, false}) {
        login.Flags[29] = granted;
        screen.show();
        EXPECT_EQ(screen.amount->isVisible(), granted);
        bool labelShown = false;
        // The label is found by its text because it has no object name.
        for (QLabel *l : screen.findChildren<QLabel *>())
            if (l->text() == "金额：")
                labelShown = l->isVisible();
        EXPECT_EQ(labelShown, granted);
        screen.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EntryScreenTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return TestDatabase::EngineName(info.param).toStdString(); });

} // namespace
