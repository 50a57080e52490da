/*
 * Tests the main window's behaviour: the permission check before any module function opens, the
 * refusals on a client installation, the status-bar texts and how they fit, the remembered module,
 * the module bands and menus, the exit question with its backup, the help and about windows, and
 * the product naming. The fixture points the application home at a temporary directory and opens a
 * SQLite test database. It installs a recording message seam, so warnings and questions are
 * captured as "kind:text" strings instead of being shown, and it registers a login whose flags
 * each test grants for itself. Windows go through a modal runner that appends the dialog's object
 * name to m_opened instead of running it, so a test checks which window a function would open by
 * comparing names. TearDown puts the previous seam back, destroys the CommonInfo singleton and
 * only then releases the database.
 */
#include "AppPaths.h"
#include "AppSession.h"
#include "BaseDao.h"
#include "CommonInfo.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "ExitBackup.h"
#include <QDir>
#include "DbLocation.h"
#include "IniFile.h"
#include "LoginInfo.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "ModulePanel.h"
#include "ModuleTable.h"
#include "Screenshots.h"
#include "TFrmContainer.h"
#include "TAboutFrm.h"
#include "THelpFrm.h"
#include "TLoginFrm.h"
#include "TMainFrm.h"
#include "ShippedTexts.h"
#include <QLabel>
#include "HelpContent.h"
#include <QTreeWidget>
#include "SysDao.h"
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared fixture; every test starts with no flags granted until it calls grant() or fills
// m_login.Flags itself.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home is set before anything else is made, so the ini file and other files written
        // under it land in the temporary directory; the assertion stops the test if that fails.
        ASSERT_TRUE(AppPaths::SetHome(m_dir.path()));
        m_db = std::make_unique<TestDatabase>(SqlDialect::Engine::SQLite);
        // The backup folder lies inside the temporary directory and ends in a slash, because the
        // tests append ExitBackup file names to it directly.
        CommonInfo::GetInstance().BakDataPath = m_dir.path() + QStringLiteral("/备份/");
        auto seam = std::make_unique<RecordingMessageSeam>();
        // The raw pointer is kept for reading the recorded messages and queuing answers, while
        // ownership of the seam passes to MessageSeam in the next step.
        m_seam = seam.get();
        // The seam that was installed before is held so TearDown can restore it.
        m_previous = MessageSeam::Install(std::move(seam));
        m_login.UserName = QStringLiteral("小王");
        m_login.AuthGroupName = QStringLiteral("售前客服");
        // The login is registered by address, so flag changes made later through m_login are seen
        // by a main window that already exists; the first test depends on this when it changes
        // flags between calls.
        CommonInfo::GetInstance().SetLoginInfo(&m_login);
    }
    void TearDown() override
    {
        // After this, m_seam points at a seam the fixture no longer installs and must not be used.
        MessageSeam::Install(std::move(m_previous));
        CommonInfo::Destroy();
        m_db.reset();
    }

    // A main window whose windows are recorded instead of run modally.
    std::unique_ptr<TMainFrm> makeMain()
    {
        auto main = std::make_unique<TMainFrm>();
        // Nothing runs modally, so no test blocks; opened dialogs stay parented to the main
        // window, where later tests find them with findChild.
        main->SetModalRunner([this](QDialog *d) { m_opened << d->objectName(); });
        return main;
    }

    void grant(std::initializer_list<int> flags)
    {
        // Every flag is cleared first, so grant({}) leaves the user with none; each listed index
        // is used unchecked and must lie inside Flags.
        m_login.Flags = {};
        for (int f : flags)
            m_login.Flags[size_t(f)] = true;
    }

    // Declared first, so it is built before and destroyed after every other member, and the files
    // under it outlive the database.
    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
    // Not owned; valid only between SetUp and TearDown.
    RecordingMessageSeam *m_seam = nullptr;
    std::unique_ptr<MessageSeam> m_previous;
    LoginInfo m_login;
    // Object names of the dialogs handed to the modal runner, in the order they were opened.
    QStringList m_opened;
};

// Every function of every module up to the help module gets a plain dialog named after its place,
// so module 2 function 3 opens "win2_3" and a wrong mapping shows up as a wrong name.
TEST_F(MainWindowTest, EveryFunctionChecksItsPermissionBeforeOpening)
{
    auto main = makeMain();
    for (int m = 0; m <= ModuleTable::HelpModule; ++m)
        for (int j = 0; j < ModuleTable::At(m).functions.size(); ++j)
            main->RegisterWindow(m, j, [m, j](QWidget *parent) {
                auto *d = new QDialog(parent);
                d->setObjectName(QStringLiteral("win%1_%2").arg(m).arg(j));
                return d;
            });
    // Each function is opened twice: first with every flag set except the one it needs, then with
    // only that flag set.
    for (int m = 0; m <= ModuleTable::HelpModule; ++m) {
        for (int j = 0; j < ModuleTable::At(m).functions.size(); ++j) {
            const int flag = ModuleTable::At(m).functions[j].permission;
            const QString window = QStringLiteral("win%1_%2").arg(m).arg(j);
            // Every flag but the one needed.
            m_login.Flags.fill(true);
            // A negative permission means the function needs no flag, so nothing is cleared and
            // the function must open even in this first pass.
            if (flag >= 0)
                m_login.Flags[size_t(flag)] = false;
            m_opened.clear();
            m_seam->messages.clear();
            main->OpenModuleFunction(m, j);
            // Refusal must both open nothing and produce exactly one permission warning.
            if (flag >= 0) {
                EXPECT_TRUE(m_opened.isEmpty()) << window.toStdString();
                EXPECT_EQ(m_seam->messages, QStringList({"warning:您所在的用户组没有权限访问该模块!"}))
                    << window.toStdString();
            } else {
                EXPECT_EQ(m_opened, QStringList({window}));
            }
            // Only the flag needed.
            grant({});
            if (flag >= 0)
                m_login.Flags[size_t(flag)] = true;
            m_opened.clear();
            m_seam->messages.clear();
            // With only its own flag, the function must open exactly its own window and raise no
            // message.
            main->OpenModuleFunction(m, j);
            EXPECT_EQ(m_opened, QStringList({window}));
            EXPECT_TRUE(m_seam->messages.isEmpty()) << window.toStdString();
        }
    }
}

// Pins the flag each function needs: {3, 1, 12} means module 3 function 1 needs flag 12, and the
// same flag can guard functions in different modules, as flag 27 does for most of module 9.
TEST_F(MainWindowTest, ThePermissionTableFollowsTheGroupsFlags)
{
    struct Case
    {
        int module, function, flag;
    };
    const Case cases[] = {
        {0, 0, 0}, {0, 1, 0}, {0, 2, 1},  {1, 0, 2},  {1, 1, 2},  {1, 2, 4},  {1, 3, 3},  {1, 4, 5},
        {2, 0, 6}, {2, 1, 6}, {2, 2, 8},  {2, 3, 7},  {2, 4, 9},  {3, 0, 10}, {3, 1, 12}, {3, 2, 12},
        {3, 3, 13}, {3, 4, 13}, {3, 5, 14}, {3, 6, 14}, {4, 0, 15}, {4, 1, 15}, {4, 10, 16}, {5, 0, 18},
        {5, 1, 19}, {5, 2, 5}, {6, 0, 20}, {6, 1, 21}, {6, 2, 9}, {7, 0, 22}, {7, 1, 24}, {7, 2, 24},
        {7, 3, 26}, {7, 4, 25}, {8, 0, 17}, {8, 6, 17}, {9, 0, 27}, {9, 3, 6}, {9, 6, 27}, {9, 7, 27},
        {9, 8, 27},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModuleTable::At(c.module).functions[c.function].permission, c.flag) << c.module << "," << c.function;
    // Functions 2 to 9 of module 4 all need flag 16, so they are checked in a loop rather than in
    // the table.
    for (int j = 2; j <= 9; ++j)
        EXPECT_EQ(ModuleTable::At(4).functions[j].permission, 16);
    // The help module's first function needs no flag at all.
    EXPECT_EQ(ModuleTable::At(ModuleTable::HelpModule).functions[0].permission, ModuleTable::NoPermission);
}

// Flag 6 alone, which the table gives to module 9 function 3, must open only the mail settings;
// every other settings function must refuse with the permission warning.
TEST_F(MainWindowTest, PurchaseFlagOpensTheMailSettingsAndNothingElseOfTheSettings)
{
    grant({6});
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    for (int j = 0; j < ModuleTable::At(9).functions.size(); ++j) {
        m_opened.clear();
        m_seam->messages.clear();
        main->OpenModuleFunction(9, j);
        if (j == 3) {
            EXPECT_EQ(m_opened, QStringList({"TMailSettingFrm"}));
            // The joined messages are printed on failure so that an unexpected message can be
            // read.
            EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('|').toStdString();
        } else {
            EXPECT_TRUE(m_opened.isEmpty()) << j;
            EXPECT_EQ(m_seam->messages, QStringList({"warning:您所在的用户组没有权限访问该模块!"})) << j;
        }
    }
}

// Flag 27 would allow functions 0 and 1 of module 9, yet on a client installation both are refused
// with the client warning rather than the permission warning.
TEST_F(MainWindowTest, AClientInstallationRefusesAdministratorsAndEmployeeLogins)
{
    grant({27});
    CommonInfo::GetInstance().IsClientInstallation = true;
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    for (int j : {0, 1}) {
        m_seam->messages.clear();
        main->OpenModuleFunction(9, j);
        EXPECT_EQ(m_seam->messages, QStringList({"warning:客户端不能操作此模块!"}));
    }
    // The database settings stay open to a client, so the role can still be changed from here.
    main->OpenModuleFunction(9, 6);
    EXPECT_EQ(m_opened, QStringList({"TDatabaseSettingFrm"}));
}

// Changing the role in the database settings takes effect in the window that is already open: the
// stored role, status panel 4 and the client refusals all follow without a restart.
TEST_F(MainWindowTest, TheRoleChosenInTheDatabaseSettingsHoldsAtOnce)
{
    grant({27});
    const QString shared = m_dir.path() + QStringLiteral("/共享");
    ASSERT_TRUE(QDir().mkpath(shared));
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    // The settings window is answered as a user would: the role, then "确定".
    bool chooseClient = true;
    // This runner drives the real settings dialog: it picks the role, chooses the shared folder
    // for a client, and confirms.
    main->SetModalRunner([&](QDialog *d) {
        m_opened << d->objectName();
        if (d->objectName() != QLatin1String("TDatabaseSettingFrm"))
            return;
        d->show();
        d->findChild<QAbstractButton *>(chooseClient ? "rbClient" : "rbHost")->click();
        if (chooseClient) {
            // The folder answer is queued on the seam before the button is clicked, so the folder
            // chooser takes it from the seam.
            m_seam->fileAnswers << shared;
            d->findChild<QAbstractButton *>("btnChooseShared")->click();
        }
        d->findChild<QAbstractButton *>("btnOk")->click();
    });
    const auto statusLabel = [&] { return main->findChild<QLabel *>(QStringLiteral("lblStatus4")); };
    // Before any change, the window shows the host role.
    EXPECT_EQ(main->StatusPanelText(4), QStringLiteral("本机: 数据库主机"));
    ASSERT_NE(statusLabel(), nullptr);

    // Client comes first and host second, so the second pass proves that switching back also holds
    // at once.
    for (bool client : {true, false}) {
        chooseClient = client;
        main->OpenModuleFunction(9, 6);
        // The stored role must match the choice, not just the text shown.
        EXPECT_EQ(ReadIsClientInstallation(), client);
        EXPECT_EQ(main->StatusPanelText(4), client ? QStringLiteral("本机: 客户端")
                                                   : QStringLiteral("本机: 数据库主机"));
        for (int j : {0, 1}) {
            m_opened.clear();
            m_seam->messages.clear();
            main->OpenModuleFunction(9, j);
            if (client) {
                EXPECT_TRUE(m_opened.isEmpty()) << j;
                EXPECT_EQ(m_seam->messages, QStringList({"warning:客户端不能操作此模块!"})) << j;
            } else {
                // As host, each of the two functions opens one window and raises no message.
                EXPECT_EQ(m_opened.size(), 1) << j;
                EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('|').toStdString();
            }
        }
    }
}

// For both roles, panel 4 must show the full role text, be visible and be at least as wide as that
// text in its own font.
TEST_F(MainWindowTest, TheStatusBarShowsTheRoleInFull)
{
    for (bool client : {false, true}) {
        CommonInfo::GetInstance().IsClientInstallation = client;
        auto main = makeMain();
        main->show();
        const QString text = TMainFrm::RoleStatusText(client);
        EXPECT_EQ(main->StatusPanelText(4), text);
        auto *label = main->findChild<QLabel *>(QStringLiteral("lblStatus4"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << client;
        // The panels fit side by side in the window.
        int right = 0;
        // Only visible labels count; the rightmost right edge among them must not pass the
        // window's width.
        for (QLabel *l : main->statusBar()->findChildren<QLabel *>())
            if (l->isVisible())
                right = qMax(right, l->geometry().right());
        EXPECT_LE(right, main->width()) << client;
        // The screenshot is taken only for the client role.
        if (client)
            SaveScreenshot(main.get(), "main-window-client");
    }
}

// The status bar names the books open, the file or the server's database,
// with the whole location as the tooltip.
TEST_F(MainWindowTest, TheStatusBarNamesTheBooksOpen)
{
    // The books file name used in the first case, inside the temporary directory.
    const QString file = m_dir.path() + QStringLiteral("/数据/店铺.db");
    // Each case gives the data path, the role, the short text expected in panel 4 and the full
    // location expected in its tooltip; a server URL is shown as database name and host, with port
    // and user only in the tooltip.
    const struct
    {
        QString dataPath;
        bool client;
        QString shown;
        QString whole;
    } books[] = {
        {file, false, QStringLiteral("本机: 数据库主机 · 账本: 店铺.db"),
         QStringLiteral("本机: 数据库主机\n账本: ") + QDir::toNativeSeparators(file)},
        {QStringLiteral("postgresql://shop@192.168.1.5:5432/books"), true,
         QStringLiteral("本机: 客户端 · 账本: books @ 192.168.1.5"),
         QStringLiteral("本机: 客户端\n账本: 数据库服务器 192.168.1.5:5432 上的数据库“books”(用户 shop)")},
    };
    // Data path and role are set before each window is made, and each case builds a new window.
    for (const auto &b : books) {
        CommonInfo::GetInstance().DataPath = b.dataPath;
        CommonInfo::GetInstance().IsClientInstallation = b.client;
        auto main = makeMain();
        main->show();
        EXPECT_EQ(main->StatusPanelText(4), b.shown);
        auto *label = main->findChild<QLabel *>(QStringLiteral("lblStatus4"));
        ASSERT_NE(label, nullptr);
        // Shown whole in the panel, not cut.
        EXPECT_EQ(label->text(), b.shown);
        // The tooltip puts the role and the full location on separate lines, with the file path in
        // native separators.
        EXPECT_EQ(label->toolTip(), b.whole);
        if (!b.client)
            SaveScreenshot(main.get(), "main-window-books");
    }
}

// A text wider than its panel ends in "…" at a whole character, never a
// half-drawn one, and shows whole as the tooltip; the panels still fit.
TEST_F(MainWindowTest, TheStatusBarShortensWhatDoesNotFitWithAnEllipsis)
{
    // User, group and file names are long enough that panels 1, 2 and 4 cannot show them whole.
    m_login.UserName = QStringLiteral("王小二的表姐夫的堂兄弟的同学");
    m_login.AuthGroupName = QStringLiteral("晚班售后与退换货客服组");
    CommonInfo::GetInstance().DataPath =
        m_dir.path() + QStringLiteral("/数据/二〇二六年全年度网店进销存与财务账本(含年中盘点后的调整).db");
    auto main = makeMain();
    main->show();
    int right = 0;
    // Each panel that does not fit must end in an ellipsis, must not draw wider than its contents
    // rectangle, and must keep the whole text in its tooltip.
    for (int panel : {1, 2, 4}) {
        auto *label = main->findChild<QLabel *>(QStringLiteral("lblStatus%1").arg(panel));
        ASSERT_NE(label, nullptr);
        const QString whole = main->StatusPanelText(panel);
        EXPECT_TRUE(label->text().endsWith(QStringLiteral("…"))) << panel << ": " << label->text().toStdString();
        // Dropping the single ellipsis character must leave a prefix of the full text, so the cut
        // falls between characters.
        EXPECT_TRUE(whole.startsWith(label->text().chopped(1))) << panel;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << panel;
        // Panel 4's tooltip shows the location in a different form from the panel text, so only
        // the tail of the file name is checked there.
        EXPECT_TRUE(label->toolTip().contains(panel == 4 ? QStringLiteral("(含年中盘点后的调整).db") : whole))
            << panel << ": " << label->toolTip().toStdString();
    }
    // Every visible label, not only the three shortened ones, must fit its contents rectangle, and
    // together they must end inside the window.
    for (QLabel *l : main->statusBar()->findChildren<QLabel *>()) {
        if (!l->isVisible())
            continue;
        right = qMax(right, l->geometry().right());
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << l->objectName().toStdString() << ": " << l->text().toStdString();
    }
    EXPECT_LE(right, main->width());
    SaveScreenshot(main.get(), "main-window-long-names");
}

// A remembered module 7 is opened at start: the container shows it with its five function buttons,
// and every status panel from 0 to 5 is filled.
TEST_F(MainWindowTest, TheRememberedModuleIsShownWithItsButtons)
{
    WriteMainModuleId(7);
    auto main = makeMain();
    main->show();
    EXPECT_EQ(main->Container()->CurrentModule(), 7);
    EXPECT_EQ(main->MainModuleId(), 7);
    QStringList labels;
    for (QAbstractButton *b : main->Container()->FunctionButtons())
        labels << b->text();
    EXPECT_EQ(labels, QStringList({"客服信息维护", "客服考勤登录", "客服考勤查询", "考勤状态修改", "销售业绩查询"}));
    EXPECT_EQ(main->StatusPanelText(5), QStringLiteral("当前主模块: 客服管理"));
    EXPECT_EQ(main->StatusPanelText(1), QStringLiteral("当前用户: 小王"));
    EXPECT_EQ(main->StatusPanelText(2), QStringLiteral("所在用户组: 售前客服"));
    // The date panel uses plain numbers from QString::arg, so a month or day below ten shows as a
    // single digit.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(main->StatusPanelText(3),
              QStringLiteral("当前日期: %1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
    EXPECT_TRUE(main->StatusPanelText(0).startsWith(QStringLiteral("版本信息: ")));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Lumora 网店进销存与财务管理系统"));
}

// A remembered id of 12, written straight into the ini file, names no module, so the window falls
// back to module 0.
TEST_F(MainWindowTest, AnUnknownRememberedModuleShowsTheFirst)
{
    IniFile::Write(AppPaths::IniPath(), "Infos", "MainModuleId", "12");
    auto main = makeMain();
    EXPECT_EQ(main->Container()->CurrentModule(), 0);
}

TEST_F(MainWindowTest, BandsChooseModulesAndTheMenuLeavesThePictureAsItIs)
{
    // Flag 10 is the one module 3 function 0 needs, and it is the only flag granted.
    grant({10});
    auto main = makeMain();
    main->show();
    // Clicking the centre of band 3 selects that module, makes it the remembered main module and
    // shows its seven buttons.
    QTest::mouseClick(main->Modules(), Qt::LeftButton, {}, ModulePanel::BandRect(3).center());
    EXPECT_EQ(main->Container()->CurrentModule(), 3);
    EXPECT_EQ(main->MainModuleId(), 3);
    EXPECT_EQ(main->Container()->FunctionButtons().size(), 7);

    // A menu choice of another module opens its function and keeps module 3.
    QAction *action = main->findChild<QAction *>("actFunction8_5");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("利润表"));
    m_seam->messages.clear();
    action->trigger();
    EXPECT_EQ(m_seam->messages, QStringList({"warning:您所在的用户组没有权限访问该模块!"}));
    // A menu choice from another module does not change the module shown or the main-module panel.
    EXPECT_EQ(main->Container()->CurrentModule(), 3);
    EXPECT_EQ(main->StatusPanelText(5), QStringLiteral("当前主模块: 库存管理"));

    // A function button opens its function.
    main->RegisterWindow(3, 0, [](QWidget *parent) {
        auto *d = new QDialog(parent);
        d->setObjectName("stock");
        return d;
    });
    QTest::mouseClick(main->Container()->FunctionButtons()[0], Qt::LeftButton);
    EXPECT_EQ(m_opened, QStringList({"stock"}));
    // After a window opens, status panel 6 is empty.
    EXPECT_EQ(main->StatusPanelText(6), QString());
}

// With no flags granted, every module band is clicked; selecting a module needs no flag.
TEST_F(MainWindowTest, EveryModulePageAndTheMenus)
{
    grant({});
    auto main = makeMain();
    main->show();
    for (int m = 0; m < ModuleTable::ModuleCount; ++m) {
        QTest::mouseClick(main->Modules(), Qt::LeftButton, {}, ModulePanel::BandRect(m).center());
        // The container makes one button for each function in the module table.
        ASSERT_EQ(main->Container()->FunctionButtons().size(), ModuleTable::At(m).functions.size());
        // Every button lies inside the container, beside the module picture.
        const QRect pic = main->Container()->ModulePictureGeometry();
        for (QAbstractButton *b : main->Container()->FunctionButtons()) {
            EXPECT_TRUE(main->Container()->rect().contains(b->geometry())) << m;
            // Each button's left edge lies exactly 3 pixels to the right of the module picture's
            // right edge.
            EXPECT_EQ(b->x(), pic.right() + 3);
        }
        SaveScreenshot(main.get(), QStringLiteral("main-module-%1").arg(m));
    }
    QStringList titles;
    // Each menu-bar entry must carry a non-empty menu, and the titles must follow the module
    // order, ending with help.
    for (QAction *a : main->menuBar()->actions()) {
        titles << a->text();
        QMenu *menu = a->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions().isEmpty());
        menu->popup(QPoint(0, 0));
        // titles.size() - 1 is the index of the menu just added, so the screenshots are numbered
        // from 0.
        SaveScreenshot(menu, QStringLiteral("menu-%1").arg(titles.size() - 1));
        menu->hide();
    }
    EXPECT_EQ(titles, QStringList({"商品管理", "销售管理", "采购管理", "库存管理", "财务管理", "客户管理", "供应商管理",
                                   "客服管理", "报表统计", "系统设置", "帮助"}));
}

// The exit asks first: a "no" keeps the window, saves no module and writes no backup; a "yes"
// hides the window, remembers module 4 and writes a backup holding the row added before.
TEST_F(MainWindowTest, ExitAsksAndOnYesRemembersTheModuleAndBacksUp)
{
    BaseDao().InsertRow("ClientInfo", {"ClientName"}, {"退出前的客户"});
    auto main = makeMain();
    main->show();
    QTest::mouseClick(main->Modules(), Qt::LeftButton, {}, ModulePanel::BandRect(4).center());

    // Answers are queued on the seam before close(), and the question takes the next one in order.
    m_seam->answers << false;
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(m_seam->messages, QStringList({"question:您确认要退出系统吗？"}));
    // The remembered module is still 0 because nothing was saved on "no".
    EXPECT_EQ(ReadMainModuleId(), 0);
    const QString folder = CommonInfo::GetInstance().BakDataPath;
    EXPECT_FALSE(QFile::exists(folder + ExitBackup::FileName()));

    m_seam->answers << true;
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(ReadMainModuleId(), 4);
    ASSERT_TRUE(QFile::exists(folder + ExitBackup::FileName()));
    {
        QSqlDatabase copy = DbConnector::OpenExisting(DbLocation::File(folder + ExitBackup::FileName()), {}, "copy");
        QSqlQuery q(copy);
        ASSERT_TRUE(q.exec("select count(*) from ClientInfo where ClientName = '退出前的客户'") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    ReleaseConnection("copy");

    // A later exit replaces the copy and keeps the one before beside it.
    BaseDao().InsertRow("ClientInfo", {"ClientName"}, {"第二次"});
    auto again = makeMain();
    again->show();
    m_seam->answers << true;
    again->close();
    EXPECT_TRUE(QFile::exists(folder + ExitBackup::PreviousFileName()));
    {
        QSqlDatabase copy = DbConnector::OpenExisting(DbLocation::File(folder + ExitBackup::FileName()), {}, "copy2");
        QSqlQuery q(copy);
        ASSERT_TRUE(q.exec("select count(*) from ClientInfo") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
    }
    ReleaseConnection("copy2");
    // No file with the copy's name plus ".tmp" is left in the folder.
    EXPECT_FALSE(QFile::exists(folder + ExitBackup::FileName() + ".tmp"));
}

// Books opened from a backup copy are never replaced by the rotation of the
// copies; the exit says why there is no backup this time.
TEST_F(MainWindowTest, BooksOpenedFromABackupCopyAreNotOverwritten)
{
    // For each of the two backup file names, books are created under that very name in the backup
    // folder and handed to ExitBackup::Write.
    const QString folder = m_dir.path() + "/备份/";
    for (const QString &name : {ExitBackup::FileName(), ExitBackup::PreviousFileName()}) {
        SCOPED_TRACE(name.toStdString());
        // The folder is emptied each round, so a file from the round before cannot count.
        QDir(folder).removeRecursively();
        const QString other = folder + (name == ExitBackup::FileName() ? ExitBackup::PreviousFileName()
                                                                         : ExitBackup::FileName());
        {
            QSqlDatabase live = DbConnector::CreateNew(DbLocation::File(folder + name), {}, "live");
            BaseDao(live).InsertRow("ClientInfo", {"ClientName"}, {"只在这里"});
            const QString message = ExitBackup::Write(live, folder);
            // Write must return the message saying the books in use are the backup file, rather
            // than overwrite them.
            EXPECT_TRUE(message.startsWith("当前使用的数据库就是备份文件")) << message.toStdString();
        }
        ReleaseConnection("live");
        // The other rotation name must not appear, so no copy was moved over it.
        EXPECT_FALSE(QFile::exists(other));
        // Reopening the file shows that the row written before is still there.
        QSqlDatabase again = DbConnector::OpenExisting(DbLocation::File(folder + name), {}, "again");
        {
            QSqlQuery q(again);
            ASSERT_TRUE(q.exec("select count(*) from ClientInfo where ClientName = '只在这里'") && q.next());
            EXPECT_EQ(q.value(0).toInt(), 1);
        }
        // Assigning an empty QSqlDatabase drops the last handle before the connection is released.
        again = QSqlDatabase();
        ReleaseConnection("again");
    }
}

// A plain file sits where the backup folder should be, so the folder cannot be made there; the
// exit still hides the window.
TEST_F(MainWindowTest, AFailedBackupIsReportedAndTheExitGoesOn)
{
    // A file where the backup folder should be.
    const QString blocked = m_dir.path() + "/blocked";
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CommonInfo::GetInstance().BakDataPath = blocked + "/";
    auto main = makeMain();
    main->show();
    m_seam->answers << true;
    main->close();
    EXPECT_FALSE(main->isVisible());
    // Two messages: the exit question, then the warning that the backup failed.
    ASSERT_EQ(m_seam->messages.size(), 2);
    EXPECT_TRUE(m_seam->messages[1].startsWith("warning:退出时未能备份数据库"));
}

} // namespace

namespace {

TEST_F(MainWindowTest, HelpAndAboutOpenWithoutAPermission)
{
    // No flag is granted, yet both help-module functions open and raise no message.
    grant({});
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    main->OpenModuleFunction(10, 0);
    main->OpenModuleFunction(10, 1);
    EXPECT_EQ(m_opened, QStringList({"THelpFrm", "TAboutFrm"}));
    EXPECT_TRUE(m_seam->messages.isEmpty());

    auto *help = main->findChild<THelpFrm *>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("帮助"));
    EXPECT_EQ(help->TitleText(), QStringLiteral("软件特点"));
    // The body shows the first topic's text with each tab replaced by four spaces.
    EXPECT_EQ(help->BodyText(), QString(HelpContent::Topics()[0].text).replace(QLatin1Char('\t'), QStringLiteral("    ")));
    // Choosing a node shows the text at its position in the tree.
    QTreeWidgetItem *stock = help->Tree()->topLevelItem(4);
    ASSERT_NE(stock, nullptr);
    // The first child of the fifth top-level node is chosen.
    help->Tree()->setCurrentItem(stock->child(0));
    EXPECT_EQ(help->TitleText(), QStringLiteral("现库存查询"));
    // The sum comes to 17, the index in Topics where the chosen node's caption and text must be
    // found.
    const int index = 1 + 3 + 6 + 6 + 1;  // the node's position when the tree is walked from the top
    EXPECT_EQ(HelpContent::Topics()[index].caption, QStringLiteral("现库存查询"));
    EXPECT_EQ(help->BodyText(), QString(HelpContent::Topics()[index].text).replace(QLatin1Char('\t'), QStringLiteral("    ")));
    help->show();
    SaveScreenshot(help, "help");

    auto *about = main->findChild<TAboutFrm *>();
    ASSERT_NE(about, nullptr);
    about->show();
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于..."));
    EXPECT_FALSE(about->VersionText().isEmpty());
    SaveScreenshot(about, "about");
}

} // namespace

namespace {

// The login, main, help and about windows name the product one way, and no
// text the program shows speaks of another platform.
TEST_F(MainWindowTest, OneProductNameInEveryCaptionAndNoOtherPlatform)
{
    // Checks that the main caption, the login title, the help header, the first line of the about
    // text and the first word of the version all carry the same product name and title.
    const QString name = QStringLiteral("Lumora");
    const QString title = QStringLiteral("Lumora 网店进销存与财务管理系统");
    EXPECT_EQ(ShippedTexts::ProductTitle(), title);
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    main->OpenModuleFunction(10, 0);
    main->OpenModuleFunction(10, 1);
    // A login window is built alongside, only so its title label can be read.
    TLoginFrm login;
    auto *help = main->findChild<THelpFrm *>();
    auto *about = main->findChild<TAboutFrm *>();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(about, nullptr);
    about->show();

    // When a label is missing, the helper records a failure and returns an empty string, so the
    // table below can still be built.
    const auto label = [](QWidget *window, const char *objectName) {
        auto *l = window->findChild<QLabel *>(QString::fromLatin1(objectName));
        EXPECT_NE(l, nullptr) << objectName;
        return l ? l->text() : QString();
    };
    const struct
    {
        const char *where;
        QString shown, expected;
    } cases[] = {
        {"main window caption", main->windowTitle(), title},
        {"login title", label(&login, "lblTitle"), name},
        {"help header", label(help, "lblHelpCaption"), title + QStringLiteral("帮助")},
        {"about text", label(about, "lblAbout").section(QLatin1Char('\n'), 0, 0), title},
        {"version", about->VersionText().section(QLatin1Char(' '), 0, 0), name},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.where;

    // Every text the program ships, including each help caption and body, is checked for the word
    // searched for below, in any letter case.
    QStringList shown{ShippedTexts::ProductTitle()};
    for (ShippedTexts::Id id :
         {ShippedTexts::Id::MainLabel, ShippedTexts::Id::AboutText, ShippedTexts::Id::LoginChecking,
          ShippedTexts::Id::LoginFailedStatus, ShippedTexts::Id::LoginBuilding, ShippedTexts::Id::LoginNoSuchUser,
          ShippedTexts::Id::LoginWrongPassword, ShippedTexts::Id::VersionText})
        shown << ShippedTexts::Text(id);
    for (const HelpContent::Topic &topic : HelpContent::Topics())
        shown << topic.caption << topic.text;
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("windows"), Qt::CaseInsensitive)) << text.toStdString();
}

// Every flag is set and mail settings are stored beforehand; each case must then open exactly its
// window and raise no message.
TEST_F(MainWindowTest, EveryBuiltFunctionOpensItsWindow)
{
    m_login.Flags.fill(true);
    SysDao().SaveMailSettings({"shop@example.com", "shop", "secret", "127.0.0.1", 25});
    auto main = makeMain();
    AppSession::RegisterWindows(main.get());
    struct Case
    {
        int module, function;
        const char *window;
        // Null when the window serves a single function; a window such as TFinanceHistoryFrm
        // serves several, and only its title tells whether it shows client or supplier accounts.
        const char *title;  // when the window serves several functions
    };
    const Case cases[] = {
        {0, 0, "TPdtCtrlFrm", nullptr},          {0, 1, "TStyleEditFrm", nullptr},
        {1, 0, "TPdtSellFrm", nullptr},          {1, 1, "TPdtSellReturnFrm", nullptr},
        {1, 4, "TFinanceHistoryFrm", "客户信息帐务往来"}, {2, 0, "TPdtBuyFrm", nullptr},
        {2, 1, "TPdtBuyReturnFrm", nullptr},     {2, 4, "TFinanceHistoryFrm", "供应商帐务往来"},
        {3, 0, "TPdtCountFrm", nullptr},         {3, 1, "TPdtLossFrm", nullptr},
        {3, 3, "TPdtImportFrm", nullptr},        {3, 5, "TPdtExportFrm", nullptr},
        {4, 4, "TShouldIncomeQryFrm", nullptr},  {4, 5, "TShouldPayQryFrm", nullptr},
        {4, 6, "TFinanceHistoryFrm", "供应商帐务往来"}, {4, 7, "TFinanceHistoryFrm", "客户信息帐务往来"},
        {5, 0, "TClientEditFrm", nullptr},       {5, 1, "TClientMailFrm", nullptr},
        {5, 2, "TFinanceHistoryFrm", "客户信息帐务往来"}, {6, 0, "TSupplierEditFrm", nullptr},
        {6, 1, "TClientMailFrm", nullptr},       {6, 2, "TFinanceHistoryFrm", "供应商帐务往来"},
        {9, 3, "TMailSettingFrm", nullptr},      {9, 6, "TDatabaseSettingFrm", nullptr},
        {9, 7, "TBackupFrm", nullptr},            {9, 8, "TOperationLogFrm", nullptr},
    };
    QString title;
    // The runner also keeps the title of the dialog opened last, which the title check reads.
    main->SetModalRunner([&](QDialog *d) {
        m_opened << d->objectName();
        title = d->windowTitle();
    });
    for (const Case &c : cases) {
        m_opened.clear();
        m_seam->messages.clear();
        main->OpenModuleFunction(c.module, c.function);
        EXPECT_EQ(m_opened, QStringList({QString::fromLatin1(c.window)})) << c.module << "," << c.function;
        EXPECT_TRUE(m_seam->messages.isEmpty()) << c.module << "," << c.function << " "
                                                << m_seam->messages.join('|').toStdString();
        if (c.title) {
            EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.module << "," << c.function;
        }
    }
}

// The performance query needs its own flag, the commission settings the
// settings flag; each flag opens its window and nothing else of the two.
TEST_F(MainWindowTest, SalesPerformanceAndCommissionSettingsOpenOnlyWithTheirFlags)
{
    struct Case
    {
        int flag;
        const char *opened;   // 7,4 then 9,4; empty when refused
        const char *settings;
    };
    const Case cases[] = {{25, "TEmployeeSellQryFrm", ""}, {27, "", "TSalarySettingFrm"}, {24, "", ""}};
    for (const Case &c : cases) {
        grant({c.flag});
        auto main = makeMain();
        AppSession::RegisterWindows(main.get());
        // j counts the pass: 0 opens module 7 function 4, and 1 opens module 9 function 4.
        int j = 0;
        for (const char *expected : {c.opened, c.settings}) {
            m_opened.clear();
            m_seam->messages.clear();
            main->OpenModuleFunction(j == 0 ? 7 : 9, 4);
            // An empty name means the function must be refused with the permission warning.
            if (*expected) {
                EXPECT_EQ(m_opened, QStringList({QString::fromLatin1(expected)})) << c.flag;
                EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('|').toStdString();
            } else {
                EXPECT_TRUE(m_opened.isEmpty()) << c.flag << " " << j;
                EXPECT_EQ(m_seam->messages, QStringList({"warning:您所在的用户组没有权限访问该模块!"})) << c.flag;
            }
            ++j;
        }
    }
}

} // namespace
