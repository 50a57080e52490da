/*
 * Builds the database settings dialog from fixed-position panels: the shared location box, a
 * backup-path panel, a role panel, and OK/Cancel buttons. Each time the dialog is opened (not
 * restored from minimised), it reloads the location, backup path and role from the ini, along with
 * the remembered server password. On OK it checks the shared folder and then the server fields. It
 * then writes the ini, the password and the role, updates the CommonInfo singleton, and tells the
 * user what takes effect now and what takes effect at the next start. m_shownLocation and
 * m_pathChosen let OK tell which of these changed.
 */
#include "TDatabaseSettingFrm.h"

#include "AppPaths.h"
#include "DatabaseLocationBox.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "Startup.h"
#include "TMyButton1.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// Builds a styled panel 496 wide at x=12, with a 26-pixel title bar. Callers place its content
// from y=36, just below the title.
QFrame *group(QWidget *parent, const QString &header, int top, int height)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(12, top, 496, height);
    auto *title = new QLabel(header, frame);
    title->setGeometry(1, 1, 494, 26);
    title->setIndent(10);
    title->setStyleSheet(QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return frame;
}

// Read-only, so a path changes only through the choose, default and browse buttons or when the
// dialog reloads.
QLineEdit *pathEdit(QWidget *frame, const QString &name, const QRect &geometry)
{
    auto *edit = new QLineEdit(frame);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(geometry);
    return edit;
}

// Builds a 104-high panel holding a single 472-wide path edit just below its title, as used for
// the backup path.
QLineEdit *pathGroup(QWidget *parent, const QString &header, const QString &name, int top)
{
    return pathEdit(group(parent, header, top, 104), name, QRect(12, 36, 472, 26));
}
} // namespace

TDatabaseSettingFrm::TDatabaseSettingFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDatabaseSettingFrm"));
    setWindowTitle(QStringLiteral("数据库设置"));

    // Panel height is 36 for the title and margin, plus the location box, plus 10 below it.
    QFrame *location = group(this, QStringLiteral("数据库位置设置"), 12, 36 + DatabaseLocationBox::Height + 10);
    m_location = new DatabaseLocationBox(
        location, {QStringLiteral("edtDataPath"), QStringLiteral("btnChooseData"), QStringLiteral("重新选择"),
                   QStringLiteral("btnDefaultData")},
        472);
    m_location->move(12, 36);
    // bottom() is top+height-1, so this leaves a 12-pixel gap below the location panel.
    const int backupTop = location->geometry().bottom() + 13;
    m_backupPath = pathGroup(this, QStringLiteral("数据库备份路径设置"), QStringLiteral("edtBakPath"), backupTop);
    // 116 is the backup panel's height of 104 plus the same 12-pixel gap.
    const int roleTop = backupTop + 116;

    QFrame *role = group(this, QStringLiteral("本机角色设置"), roleTop, 104);
    m_host = new QRadioButton(QStringLiteral("本机为数据库所在计算机"), role);
    m_host->setObjectName(QStringLiteral("rbHost"));
    m_host->setGeometry(12, 34, 220, 24);
    m_client = new QRadioButton(QStringLiteral("客户端"), role);
    m_client->setObjectName(QStringLiteral("rbClient"));
    m_client->setGeometry(244, 34, 120, 24);
    auto *sharedLabel = new QLabel(QStringLiteral("共享数据库文件夹:"), role);
    sharedLabel->setGeometry(12, 66, 110, 26);
    m_sharedFolder = pathEdit(role, QStringLiteral("edtSharedFolder"), QRect(122, 66, 262, 26));

    // These buttons are children of the dialog, not of the panels. They are created after the
    // panels, so they sit on top of them; for example, backupTop+70 lands inside the backup panel
    // below its edit.
    auto *chooseBak = TMyButton1::Create(this, QStringLiteral("重新选择"), QStringLiteral("btnChooseBak"),
                                         QRect(300, backupTop + 70, 96, 28));
    auto *defaultBak = TMyButton1::Create(this, QStringLiteral("默认路径"), QStringLiteral("btnDefaultBak"),
                                          QRect(404, backupTop + 70, 96, 28));
    auto *chooseShared = TMyButton1::Create(this, QStringLiteral("浏览"), QStringLiteral("btnChooseShared"),
                                            QRect(404, roleTop + 66, 96, 28));
    // Kept so the role handlers can enable or disable browsing together with the shared-folder
    // edit.
    m_chooseShared = chooseShared;
    const int buttonsTop = roleTop + 116;
    auto *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                                  QRect(300, buttonsTop, 96, 30));
    auto *cancel = TMyButton1::Create(this, QStringLiteral("取消"), QStringLiteral("btnCancel"),
                                      QRect(404, buttonsTop, 96, 30));

    // Marks a file choice in this session. onConfirm uses it to report a file-path change, and
    // each opening resets it.
    connect(m_location, &DatabaseLocationBox::FileChosen, this, [this] { m_pathChosen = true; });
    // Books created on a server are saved right away, inside GuardAction like the OK handler.
    connect(m_location, &DatabaseLocationBox::ServerBooksCreated, this,
            [this](const QString &done) { GuardAction(this, [&] { onServerBooksCreated(done); }); });
    connect(chooseBak, &QPushButton::clicked, this, [this] {
        // An empty result means the chooser was cancelled, and the field keeps its old text.
        const QString dir = MessageSeam::Current().ExistingDirectory(this, QStringLiteral("选择文件夹"),
                                                                     QString());
        if (!dir.isEmpty())
            m_backupPath->setText(QDir::toNativeSeparators(QDir::cleanPath(dir)));
    });
    connect(defaultBak, &QPushButton::clicked, this, [this] {
        m_backupPath->setText(QDir::toNativeSeparators(AppPaths::DefaultBackupDir()));
    });
    connect(chooseShared, &QPushButton::clicked, this, [this] {
        const QString dir = MessageSeam::Current().ExistingDirectory(
            this, QStringLiteral("选择数据库所在计算机的共享文件夹"), m_sharedFolder->text());
        if (!dir.isEmpty())
            m_sharedFolder->setText(QDir::toNativeSeparators(QDir::cleanPath(dir)));
    });
    // Only the client role uses a shared folder, so both the edit and its browse button follow the
    // client button's checked state.
    connect(m_client, &QRadioButton::toggled, this, [this](bool client) {
        m_sharedFolder->setEnabled(client);
        m_chooseShared->setEnabled(client);
    });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The height is the button row plus a 30-pixel button plus a 14-pixel margin.
    setFixedSize(520, buttonsTop + 44);
}

QString TDatabaseSettingFrm::DataPathText() const
{
    // For a server this is the location's string form, the same form written to the ini; otherwise
    // it is the file field as typed.
    return m_location->IsServerChosen() ? m_location->Location().ToString() : m_location->FilePathText();
}

QString TDatabaseSettingFrm::BackupPathText() const
{
    return m_backupPath->text();
}

bool TDatabaseSettingFrm::IsClientChosen() const
{
    return m_client->isChecked();
}

QString TDatabaseSettingFrm::SharedFolderText() const
{
    return m_sharedFolder->text();
}

// The enabling is set here directly because toggled fires only on a change. If the client button
// is already checked, no signal would update the edit or the button.
void TDatabaseSettingFrm::showRole(bool isClient, const QString &sharedFolder)
{
    (isClient ? m_client : m_host)->setChecked(true);
    m_sharedFolder->setText(QDir::toNativeSeparators(sharedFolder));
    m_sharedFolder->setEnabled(isClient);
    m_chooseShared->setEnabled(isClient);
}

QString TDatabaseSettingFrm::sharedFolderProblem() const
{
    // The host role never needs a folder. For a client, an empty folder is refused before a folder
    // that is not a reachable directory.
    if (!m_client->isChecked())
        return {};
    const QString folder = m_sharedFolder->text().trimmed();
    if (folder.isEmpty())
        return QStringLiteral("客户端必须选择数据库所在计算机的共享文件夹!");
    if (!QFileInfo(QDir::fromNativeSeparators(folder)).isDir())
        return QStringLiteral("找不到共享文件夹“%1”，请确认那台计算机已开机并已连接共享文件夹!").arg(folder);
    return {};
}

void TDatabaseSettingFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        const IniInfo ini = ReadIniInfo();
        // Parsed and written back with ToString, so it can be compared in the same form as the
        // location that onConfirm builds.
        m_shownLocation = DbLocation::Parse(ini.DataPath).ToString();
        m_location->ClearFilePath();
        m_location->ShowLocation(DbLocation::Parse(ini.DataPath), Startup::DatabasePassword());
        m_backupPath->setText(QDir::toNativeSeparators(ini.BakDataPath));
        m_pathChosen = false;
        showRole(ReadIsClientInstallation(), ReadSharedDataFolder());
    }
    QDialog::showEvent(event);
}

void TDatabaseSettingFrm::onConfirm()
{
    // Both checks come before any write, so a refusal leaves the ini, the password and the role
    // untouched.
    if (const QString problem = sharedFolderProblem(); !problem.isEmpty()) {
        MessageSeam::Current().Warning(this, problem);
        return;
    }
    const bool server = m_location->IsServerChosen();
    if (server) {
        if (const QString problem = m_location->ServerFieldsProblem(); !problem.isEmpty()) {
            MessageSeam::Current().Warning(this, problem);
            return;
        }
    }
    const bool client = m_client->isChecked();
    const QString shared = QDir::fromNativeSeparators(m_sharedFolder->text().trimmed());
    const DbLocation location = m_location->Location();
    // The backup path is stored with forward slashes, whatever separators the edit shows.
    WriteIniInfo(location.ToString(), QDir::fromNativeSeparators(m_backupPath->text()));
    // The password belongs to the server alone: a file needs none kept.
    Startup::RememberDatabasePassword(server ? m_location->Password() : QString());
    WriteInstallationRole(client, shared);
    // Only a server location is compared here. A file change is detected through m_pathChosen
    // instead.
    const bool serverChanged = server && location.ToString() != m_shownLocation;

    // The role holds for the running session too: the refusals of the main
    // window and the shop's clock read it from here.
    CommonInfo &common = CommonInfo::GetInstance();
    // This is computed before the fields are overwritten. It is true if the role flipped, or if
    // the role is still client but the folder differs.
    const bool roleChanged = common.IsClientInstallation != client || (client && common.SharedDataFolder != shared);
    common.IsClientInstallation = client;
    common.SharedDataFolder = shared;

    // After "saved", at most one of the server or file notices appears. The role notice follows
    // only together with one of them. For example, switching from host to client with no new
    // location shows only "保存成功!".
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
    if (serverChanged)
        MessageSeam::Current().Information(this, QStringLiteral("您改变了数据库服务器的设置,将在下次启动时生效!"));
    else if (m_pathChosen && !server)
        MessageSeam::Current().Information(this, QStringLiteral("您改变了数据库文件的路径,将在下次启动时生效!"));
    if (roleChanged && (m_pathChosen || serverChanged))
        MessageSeam::Current().Information(this, QStringLiteral("本机角色的改变已立即生效!"));
    accept();
}

void TDatabaseSettingFrm::onServerBooksCreated(const QString &done)
{
    // The new books are the ones to use: kept at once, in force from the next start.
    WriteIniInfo(m_location->Location().ToString(), ReadIniInfo().BakDataPath);
    Startup::RememberDatabasePassword(m_location->Password());
    // Updated so that a later OK with these same books does not report a server change again.
    m_shownLocation = m_location->Location().ToString();
    MessageSeam::Current().Information(this, done + QStringLiteral("\n本机已设置为使用这套账本,将在下次启动时生效!"));
}
