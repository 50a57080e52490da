/*
 * Builds the fixed-size main window: a banner, the module panel on the left, the TFrmContainer on
 * the right, one menu per module and an eight-panel status bar. Choosing a module in the panel
 * shows it in the container. Function buttons and menu actions both go through OpenModuleFunction,
 * which checks permission and the client role, then takes the function's dialog from a cache
 * filled by registered factories, runs any prepare step and hands the dialog to the modal runner.
 * Closing asks first, saves the chosen module, may write a backup and closes the cached windows.
 */
#include "TMainFrm.h"

#include "CommonInfo.h"
#include "DbLocation.h"
#include "DBMgr.h"
#include "ErrorGuard.h"
#include "ExitBackup.h"
#include "LoginInfo.h"
#include "LumoraIni.h"
#include "MainArtwork.h"
#include "MessageSeam.h"
#include "ModulePanel.h"
#include "ModuleTable.h"
#include "ShippedTexts.h"
#include "TFrmContainer.h"

#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace {
// Width of the client area; the banner and the container's width are derived from it.
constexpr int kClientWidth = 1004;
// Widths fitted to the texts at the status bar's font, filling the window's
// width; panel 7 stays empty.
const int kPanelWidths[8] = {140, 106, 120, 156, 132, 132, 180, 0};
// Index of the panel that stretches over the spare width and shows the role and the books.
constexpr int kRolePanel = 4;
// Index of the panel that is shown only while it holds text.
constexpr int kFunctionPanel = 6;

int key(int module, int function)
{
    // Packs module and function into one map key: module 3, function 7 gives 307. Keys stay
    // distinct only while the function is below 100.
    return module * 100 + function;
}

// A panel of the status bar: a text wider than the panel ends in "…" at a
// whole character, and the whole text is its tooltip.
class StatusPanel : public QLabel
{
public:
    using QLabel::QLabel;

    void SetFullText(const QString &text, const QString &tip)
    {
        m_full = text;
        setToolTip(tip.isEmpty() ? text : tip);
        elide();
    }
    const QString &FullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        // Room for text is the content width less both margins and any positive indent; a negative
        // indent counts as none. It is clamped at 0 before eliding.
        const int room = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
        // Elides from m_full rather than from the shown text, so a panel that widens gets its
        // whole text back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(room, 0)));
    }

    QString m_full;
};
} // namespace

TMainFrm::TMainFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainFrm"));
    setWindowTitle(ShippedTexts::ProductTitle());
    // By default each function dialog runs modally through exec; SetModalRunner can replace this.
    m_runModal = [](QDialog *dialog) { dialog->exec(); };

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(32, 68, 142));
    central->setPalette(pal);
    central->setFixedSize(kClientWidth, MainArtwork::BannerHeight + MainArtwork::PanelHeight);

    auto *banner = new QLabel(central);
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setPixmap(MainArtwork::Banner(kClientWidth));
    banner->setGeometry(0, 0, kClientWidth, MainArtwork::BannerHeight);
    auto *shortText = new QLabel(ShippedTexts::Text(ShippedTexts::Id::MainLabel), central);
    shortText->setObjectName(QStringLiteral("lblBanner"));
    QFont f = shortText->font();
    f.setPixelSize(21);
    shortText->setFont(f);
    shortText->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    shortText->adjustSize();
    // Right-aligned on the banner, starting no further left than its spot.
    shortText->move(qMin(643, kClientWidth - shortText->width() - 16), 53);

    m_panel = new ModulePanel(central);
    m_panel->move(0, MainArtwork::BannerHeight);
    m_container = new TFrmContainer(central);
    m_container->setGeometry(MainArtwork::PanelWidth, MainArtwork::BannerHeight,
                             kClientWidth - MainArtwork::PanelWidth, MainArtwork::PanelHeight);
    setCentralWidget(central);

    connect(m_panel, &ModulePanel::ModuleHovered, this, [this](int m) { m_currentModule = m; });
    connect(m_panel, &ModulePanel::ModuleChosen, this, &TMainFrm::chooseModule);
    connect(m_container, &TFrmContainer::FunctionHovered, this, [this](int j) { m_currentFunction = j; });
    // The function panel shows the name only while the window runs, because OpenModuleFunction
    // returns only after the modal runner does.
    connect(m_container, &TFrmContainer::FunctionChosen, this, [this](int j) {
        m_currentFunction = j;
        const int m = m_container->CurrentModule();
        setStatus(6, QStringLiteral("当前功能模块: ") + ModuleTable::At(m).functions[j].label);
        OpenModuleFunction(m, j);
        setStatus(6, QString());
    });

    buildMenus();
    buildStatusBar();

    // Starts on the module saved at the last exit; ShowModule falls back to module 0 if that id is
    // out of range.
    m_mainModuleId = ReadMainModuleId();
    m_currentModule = m_mainModuleId;
    ShowModule(m_mainModuleId);
    // The central widget has a fixed size, so the size hint gives the whole window's size.
    setFixedSize(sizeHint());
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::RegisterWindow(int module, int function, WindowFactory factory,
                              std::function<void(QDialog *)> beforeShow)
{
    // Registering the same pair again replaces its factory, and an empty beforeShow removes any
    // earlier prepare step. A window already built stays cached, so a new factory affects only
    // pairs not yet opened.
    m_factories.insert(key(module, function), std::move(factory));
    if (beforeShow)
        m_beforeShow.insert(key(module, function), std::move(beforeShow));
    else
        m_beforeShow.remove(key(module, function));
}

void TMainFrm::SetModalRunner(std::function<void(QDialog *)> runner)
{
    m_runModal = std::move(runner);
}

void TMainFrm::buildMenus()
{
    // Menus are built for modules 0 through HelpModule. The ModuleCount check in each action keeps
    // entries beyond the panel's modules from setting the main-module panel.
    for (int m = 0; m <= ModuleTable::HelpModule; ++m) {
        const ModuleTable::Module &mod = ModuleTable::At(m);
        QMenu *menu = menuBar()->addMenu(mod.menuTitle);
        menu->setObjectName(QStringLiteral("mnuModule%1").arg(m));
        for (int j = 0; j < mod.functions.size(); ++j) {
            QAction *action = menu->addAction(mod.functions[j].menuText);
            action->setObjectName(QStringLiteral("actFunction%1_%2").arg(m).arg(j));
            connect(action, &QAction::triggered, this, [this, m, j] {
                // The menu opens a function without changing the module shown.
                if (m < ModuleTable::ModuleCount)
                    setStatus(5, QStringLiteral("当前主模块: ") + ModuleTable::At(m).name);
                setStatus(6, QStringLiteral("当前功能模块: ") + ModuleTable::At(m).functions[j].label);
                OpenModuleFunction(m, j);
            });
        }
    }
}

void TMainFrm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(false);
    // Eight panels; panel 7 has width 0 and is never made visible.
    for (int i = 0; i < 8; ++i) {
        auto *label = new StatusPanel(bar);
        label->setObjectName(QStringLiteral("lblStatus%1").arg(i));
        // The role and books panel takes the room left. The function panel
        // shows only while a function's window is open: the books then
        // give way to its name (ending in "…" when they do not fit).
        if (i == kFunctionPanel || i == kRolePanel)
            label->setMinimumWidth(kPanelWidths[i]);
        else
            label->setFixedWidth(kPanelWidths[i]);
        label->setVisible(kPanelWidths[i] > 0 && i != kFunctionPanel);
        // Only the role panel gets stretch 1, so it takes whatever width the fixed panels leave.
        bar->addWidget(label, i == kRolePanel ? 1 : 0);
        m_status << label;
    }
    setStatus(0, QStringLiteral("版本信息: ") + ShippedTexts::Text(ShippedTexts::Id::VersionText));
    if (const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo()) {
        setStatus(1, QStringLiteral("当前用户: ") + login->UserName);
        setStatus(2, QStringLiteral("所在用户组: ") + login->AuthGroupName);
    }
    refreshDate();
    refreshRole();
}

QString TMainFrm::RoleStatusText(bool isClient)
{
    return isClient ? QStringLiteral("本机: 客户端") : QStringLiteral("本机: 数据库主机");
}

QString TMainFrm::BooksStatusText(const QString &dataPath, bool whole)
{
    // Server books read "database @ host" in short, and with port and user in full. File books
    // give the file name in short and the native-separator path in full.
    const DbLocation books = DbLocation::Parse(dataPath);
    if (books.isServer())
        return whole ? QStringLiteral("数据库服务器 %1:%2 上的数据库“%3”(用户 %4)")
                           .arg(books.host)
                           .arg(books.port)
                           .arg(books.database, books.user)
                     : QStringLiteral("%1 @ %2").arg(books.database, books.host);
    return whole ? QDir::toNativeSeparators(books.path) : QFileInfo(books.path).fileName();
}

void TMainFrm::refreshRole()
{
    const CommonInfo &common = CommonInfo::GetInstance();
    const QString role = RoleStatusText(common.IsClientInstallation);
    // Which books are open matters as much as the role: the file's name or
    // the server's database in the panel, the whole location in its tooltip.
    if (common.DataPath.trimmed().isEmpty()) {
        setStatus(kRolePanel, role);
        return;
    }
    setStatus(kRolePanel, role + QStringLiteral(" · 账本: ") + BooksStatusText(common.DataPath, false),
              role + QStringLiteral("\n账本: ") + BooksStatusText(common.DataPath, true));
}

void TMainFrm::refreshDate()
{
    const QDate today = QDate::currentDate();
    // Built from the date's numbers rather than a locale format, so it reads the same on every
    // system.
    setStatus(3, QStringLiteral("当前日期: %1年%2月%3日").arg(today.year()).arg(today.month()).arg(today.day()));
}

void TMainFrm::setStatus(int panel, const QString &text, const QString &tip)
{
    static_cast<StatusPanel *>(m_status[panel])->SetFullText(text, tip);
    // Only the function panel hides when its text is empty; the other panels keep their width and
    // show nothing.
    if (panel == kFunctionPanel)
        m_status[panel]->setVisible(!text.isEmpty());
}

QString TMainFrm::StatusPanelText(int panel) const
{
    // value() gives null for an index out of range, so an unknown panel returns an empty string.
    return m_status.value(panel) ? static_cast<StatusPanel *>(m_status[panel])->FullText() : QString();
}

void TMainFrm::changeEvent(QEvent *event)
{
    // A session left open over midnight shows the new day when it is used again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshDate();
    QMainWindow::changeEvent(event);
}

void TMainFrm::ShowModule(int module)
{
    // Any module out of range falls back to 0, so a stale saved id still shows a module.
    if (module < 0 || module >= ModuleTable::ModuleCount)
        module = 0;
    m_container->ShowModule(module);
    setStatus(5, QStringLiteral("当前主模块: ") + ModuleTable::At(module).name);
}

void TMainFrm::chooseModule(int module)
{
    m_currentModule = module;
    // Choosing a module, unlike hovering over one, also sets the id written on exit.
    m_mainModuleId = module;
    ShowModule(module);
    setStatus(6, QString());
}

QDialog *TMainFrm::windowFor(int module, int function)
{
    const int k = key(module, function);
    // Each window is made once and cached; later opens reuse the same dialog along with its state.
    if (QDialog *existing = m_windows.value(k))
        return existing;
    const auto factory = m_factories.find(k);
    // With no factory the result is null, which OpenModuleFunction reports as a function still to
    // come.
    if (factory == m_factories.end())
        return nullptr;
    QDialog *dialog = (*factory)(this);
    m_windows.insert(k, dialog);
    return dialog;
}

void TMainFrm::OpenModuleFunction(int module, int function)
{
    GuardAction(this, [&] {
        const ModuleTable::Function &f = ModuleTable::At(module).functions.at(function);
        // NoPermission marks functions open to every group; every other function needs its
        // permission in the user's group.
        if (f.permission != ModuleTable::NoPermission && !CommonInfo::GetInstance().HasPermission(f.permission)) {
            MessageSeam::Current().Warning(this, QStringLiteral("您所在的用户组没有权限访问该模块!"));
            return;
        }
        // Functions 0 and 1 of module 9 are refused on a client installation before any window is
        // built.
        if (module == 9 && (function == 0 || function == 1) && CommonInfo::GetInstance().IsClientInstallation) {
            MessageSeam::Current().Warning(this, QStringLiteral("客户端不能操作此模块!"));
            return;
        }
        if (QDialog *dialog = windowFor(module, function)) {
            // The prepare step runs on every open, after the cache lookup, so it can set up a
            // reused dialog again.
            if (const auto prepare = m_beforeShow.value(key(module, function)))
                prepare(dialog);
            m_runModal(dialog);
        }
        else
            MessageSeam::Current().Information(
                this, QStringLiteral("“%1”将在后续版本中提供。").arg(f.label));
    });
    // After the window closes, the main-module panel goes back to the module shown in the
    // container, undoing a menu entry's change.
    if (module < ModuleTable::ModuleCount)
        setStatus(5, QStringLiteral("当前主模块: ") + ModuleTable::At(m_container->CurrentModule()).name);
    setStatus(6, QString());
    // The database settings may have changed this computer's role.
    refreshRole();
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    // Once an exit has been confirmed, any further close of this window is accepted without
    // asking.
    if (m_exiting) {
        event->accept();
        return;
    }
    if (!MessageSeam::Current().Question(this, QStringLiteral("您确认要退出系统吗？"), QStringLiteral("确认退出"))) {
        event->ignore();
        return;
    }
    m_exiting = true;
    // Writes the module chosen in the panel, not the one last hovered.
    GuardAction(this, [this] { WriteMainModuleId(m_mainModuleId); });
    const CommonInfo &common = CommonInfo::GetInstance();
    // The backup runs only when it is enabled and a connection exists. A failure is logged and
    // shown, but the exit goes on.
    if (common.ExitBackup && DBMgr::GetInstance().HasConnection()) {
        const QString error = ExitBackup::Write(DBMgr::GetInstance().GetConnection(), common.BakDataPath);
        if (!error.isEmpty()) {
            qWarning().noquote() << "exit backup failed:" << error;
            MessageSeam::Current().Warning(this, QStringLiteral("退出时未能备份数据库:\n") + error);
        }
    }
    // Closes every window built during this run, whether or not it is currently open.
    for (QDialog *dialog : std::as_const(m_windows))
        dialog->close();
    event->accept();
}
