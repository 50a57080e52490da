/*
 * Builds the book-location chooser by fixed geometry: a read-only file path with a browse button
 * and an optional default-path button, and server fields for host, port, database, user and
 * password, each part selected by its own radio button. A user edit in either part checks that
 * part's radio button, so Location() reads the part last touched. The test and create buttons run
 * their handlers through GuardAction. Both handlers validate the server fields with
 * ServerFieldsProblem (the test only when the server kind is chosen) and turn the user away from a
 * maintenance database through offerOwnDatabase. A successful creation is passed to the window by
 * the ServerBooksCreated signal rather than shown here.
 */
#include "DatabaseLocationBox.h"

#include "AppPaths.h"
#include "DBMgr.h"
#include "DbConnector.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "Startup.h"
#include "TMyButton1.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUuid>

namespace {
// Creates a line edit owned by `parent`. The path field is given an empty name here and is then
// renamed by the caller.
QLineEdit *field(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

// The label belongs to `parent` and no pointer is kept, because its text never changes.
void label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
}
} // namespace

DatabaseLocationBox::DatabaseLocationBox(QWidget *parent, const FileNames &names, int width) : QWidget(parent)
{
    setObjectName(QStringLiteral("DatabaseLocationBox"));
    const int w = width;

    m_fileKind = new QRadioButton(QStringLiteral("本机数据库文件"), this);
    m_fileKind->setObjectName(QStringLiteral("rbFileKind"));
    m_fileKind->setGeometry(0, 0, w, 24);
    // The path is read-only, so its text comes only from the browse button, the default-path
    // button or ShowLocation.
    m_path = field(this, "", QRect(20, 28, w - 20, 26));
    m_path->setObjectName(names.path);
    m_path->setReadOnly(true);
    const bool withDefault = !names.defaultPath.isEmpty();
    // With the default-path button, browse moves one slot left. At width 400, browse sits at x 200
    // and default at x 304; without the default button, browse takes x 304.
    auto *browse = TMyButton1::Create(this, names.browseCaption, names.browse,
                                      QRect(withDefault ? w - 200 : w - 96, 60, 96, 28));
    if (withDefault) {
        auto *defaultPath = TMyButton1::Create(this, QStringLiteral("默认路径"), names.defaultPath,
                                               QRect(w - 96, 60, 96, 28));
        // Unlike browse, this button does not emit FileChosen.
        connect(defaultPath, &QPushButton::clicked, this, [this] {
            m_path->setText(QDir::toNativeSeparators(AppPaths::DefaultDatabasePath()));
            m_fileKind->setChecked(true);
        });
    }
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = MessageSeam::Current().OpenFileName(this, QStringLiteral("选择数据库文件"),
                                                                 AppPaths::Home(), QString());
        // The name is empty when the dialog is cancelled, and the path and kind are then left as
        // they were.
        if (file.isEmpty())
            return;
        m_path->setText(QDir::toNativeSeparators(file));
        m_fileKind->setChecked(true);
        Q_EMIT FileChosen();
    });

    m_serverKind = new QRadioButton(QStringLiteral("数据库服务器"), this);
    m_serverKind->setObjectName(QStringLiteral("rbServerKind"));
    m_serverKind->setGeometry(0, 98, w, 24);
    const int left = 104;
    label(this, QStringLiteral("服务器地址:"), QRect(20, 126, 82, 26));
    m_host = field(this, "edtHost", QRect(left, 126, w - left - 144, 26));
    label(this, QStringLiteral("端口:"), QRect(w - 134, 126, 42, 26));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("spnPort"));
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    m_port->setGeometry(w - 90, 126, 90, 26);
    label(this, QStringLiteral("数据库名:"), QRect(20, 158, 82, 26));
    m_database = field(this, "edtDatabase", QRect(left, 158, 150, 26));
    label(this, QStringLiteral("用户名:"), QRect(left + 160, 158, 56, 26));
    m_user = field(this, "edtUser", QRect(left + 218, 158, w - left - 218, 26));
    label(this, QStringLiteral("密码:"), QRect(20, 190, 82, 26));
    m_password = field(this, "edtPassword", QRect(left, 190, w - left - 144, 26));
    m_password->setEchoMode(QLineEdit::Password);
    auto *hint = new QLabel(QStringLiteral("密码可以留空:留空时使用本机 ~/.pgpass 中保存的密码。"), this);
    hint->setObjectName(QStringLiteral("lblPasswordHint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setGeometry(left, 220, w - left, 34);
    auto *test = TMyButton1::Create(this, QStringLiteral("测试连接"), QStringLiteral("btnTestConnection"),
                                    QRect(left, 262, 100, 30));
    auto *create = TMyButton1::Create(this, QStringLiteral("在服务器上新建账套"), QStringLiteral("btnCreateOnServer"),
                                      QRect(left + 110, 262, 168, 30));
    // textEdited fires only on the user's typing, not on setText. Filling the fields from code
    // therefore never switches the kind by itself.
    for (QLineEdit *edit : {m_host, m_database, m_user, m_password})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_serverKind->setChecked(true); });
    // valueChanged also fires for setValue, both here and in ShowLocation. The focus check lets
    // only the user's own changes select the server kind.
    connect(m_port, &QSpinBox::valueChanged, this, [this] {
        if (m_port->hasFocus())
            m_serverKind->setChecked(true);
    });
    connect(test, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onTest(); }); });
    connect(create, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onCreateOnServer(); }); });

    // The file kind is the starting choice. The earlier setValue(5432) ran without focus, so it
    // did not select the server kind.
    m_fileKind->setChecked(true);
    // Height 292 matches the bottom of the last button row (262 + 30).
    resize(w, Height);
}

void DatabaseLocationBox::ShowLocation(const DbLocation &location, const QString &password)
{
    // Each branch fills only its own part; the fields of the other kind keep their text.
    if (!location.isServer()) {
        m_path->setText(QDir::toNativeSeparators(location.path));
        m_fileKind->setChecked(true);
        return;
    }
    m_host->setText(location.host);
    m_port->setValue(location.port);
    m_database->setText(location.database);
    m_user->setText(location.user);
    m_password->setText(password);
    m_serverKind->setChecked(true);
}

void DatabaseLocationBox::ClearFilePath()
{
    m_path->clear();
}

bool DatabaseLocationBox::IsServerChosen() const
{
    return m_serverKind->isChecked();
}

QString DatabaseLocationBox::FilePathText() const
{
    return m_path->text();
}

DbLocation DatabaseLocationBox::serverLocation() const
{
    DbLocation location;
    location.kind = DbLocation::Kind::PostgreSQL;
    // Surrounding spaces are dropped from the host, database and user. The password is never
    // trimmed and is not part of the location.
    location.host = m_host->text().trimmed();
    location.port = m_port->value();
    location.database = m_database->text().trimmed();
    location.user = m_user->text().trimmed();
    return location;
}

DbLocation DatabaseLocationBox::Location() const
{
    // The file path is passed as shown, with native separators.
    return IsServerChosen() ? serverLocation() : DbLocation::File(m_path->text());
}

QString DatabaseLocationBox::Password() const
{
    return m_password->text();
}

QString DatabaseLocationBox::ServerFieldsProblem() const
{
    const DbLocation server = serverLocation();
    // Emptiness is tested after trimming, so a field holding only spaces counts as empty. The port
    // needs no check: the spin box keeps it within 1–65535.
    if (server.host.isEmpty() || server.database.isEmpty() || server.user.isEmpty())
        return QStringLiteral("请填写数据库服务器的地址、数据库名和用户名!");
    // The location is kept as one line of text: these would not survive it.
    for (const QString &part : {server.host, server.database, server.user})
        for (const QChar c : part)
            if (c == QLatin1Char('/') || c == QLatin1Char('@') || c == QLatin1Char(':') || c == QLatin1Char('?')
                || c == QLatin1Char('#') || c.isSpace())
                return QStringLiteral("服务器地址、数据库名和用户名中不能有空格和 / @ : ? # 这些字符!");
    return {};
}

bool DatabaseLocationBox::IsMaintenanceDatabase(const QString &name)
{
    return name == QLatin1String("postgres") || name == QLatin1String("template0")
        || name == QLatin1String("template1");
}

QString DatabaseLocationBox::OwnDatabaseName()
{
    return QStringLiteral("lumora");
}

// Returns true at once for a non-maintenance name. Otherwise it asks the user: declining returns
// false and leaves the fields unchanged. Accepting puts OwnDatabaseName into the field and selects
// the server kind explicitly, because setText does not fire textEdited.
bool DatabaseLocationBox::offerOwnDatabase(const QString &found)
{
    const QString database = serverLocation().database;
    if (!IsMaintenanceDatabase(database))
        return true;
    const QString question =
        found
        + QStringLiteral("数据库“%1”是数据库服务器自带的维护数据库,供服务器自身的管理工具和其他程序使用,"
                         "不宜存放账套:账套放在其中,容易被这些工具误改或误删,备份和恢复也会牵连其中的其他数据。\n"
                         "每套账本应放在一个单独的数据库中。要把数据库名改为“%2”吗?\n"
                         "(改好后点击“在服务器上新建账套”,就会在服务器上新建这个数据库并在其中建立账套。)")
              .arg(database, OwnDatabaseName());
    if (!MessageSeam::Current().Question(this, question, QStringLiteral("账套应有单独的数据库")))
        return false;
    m_database->setText(OwnDatabaseName());
    m_serverKind->setChecked(true);
    return true;
}

void DatabaseLocationBox::onTest()
{
    // Empty or malformed input is refused before any connection is attempted.
    const DbLocation location = Location();
    if (location.isServer()) {
        if (const QString problem = ServerFieldsProblem(); !problem.isEmpty()) {
            MessageSeam::Current().Warning(this, problem);
            return;
        }
    } else if (location.path.isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("路径为空!"));
        return;
    }
    bool usable = false;
    const DbConnector::ProbeAnswer answer = DbConnector::Probe(location, Password());
    using K = DbConnector::ProbeAnswer::Kind;
    // The server answered and holds no books there: the maintenance database
    // is never offered as a place for new ones.
    if (location.isServer() && IsMaintenanceDatabase(location.database)
        && (answer.kind == K::Empty || answer.kind == K::Foreign || answer.kind == K::NoDatabase)) {
        // The probe's own report is not shown on this path. Whatever the user answers, the test
        // ends here, and the found text becomes the opening of the question.
        offerOwnDatabase(QStringLiteral("数据库服务器 %1:%2 有应答,用户“%3”登录成功。\n")
                             .arg(location.host)
                             .arg(location.port)
                             .arg(location.user));
        return;
    }
    // ProbeReport sets `usable`, which chooses between an information box and a warning.
    const QString report = Startup::ProbeReport(answer, location, &usable);
    if (usable)
        MessageSeam::Current().Information(this, report);
    else
        MessageSeam::Current().Warning(this, report);
}

void DatabaseLocationBox::onCreateOnServer()
{
    // The button belongs to the server part, so pressing it selects that kind even when no field
    // was typed in.
    m_serverKind->setChecked(true);
    if (const QString problem = ServerFieldsProblem(); !problem.isEmpty()) {
        MessageSeam::Current().Warning(this, problem);
        return;
    }
    // An empty `found` makes the question start without a test result. Declining ends the creation
    // before the confirmation is asked.
    if (!offerOwnDatabase(QString()))
        return;
    const DbLocation location = serverLocation();
    const QString hostPort = QStringLiteral("%1:%2").arg(location.host).arg(location.port);
    const QString question =
        QStringLiteral("将在数据库服务器 %1 上以用户“%2”新建数据库“%3”(已有的空数据库则直接使用),"
                       "并在其中建立一套新的、空白的账套:没有任何商品、库存、客户、供应商和记录。\n"
                       "服务器上已有的账套和其他数据库不会被修改。\n确定要新建吗?")
            .arg(hostPort, location.user, location.database);
    if (!MessageSeam::Current().Question(this, question, QStringLiteral("在服务器上新建账套")))
        return;
    // A fresh UUID makes the connection name unique, so it cannot clash with the shared
    // connection. It is released as soon as the creation succeeds.
    const QString connection = QStringLiteral("lumora-new-books-") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        DbConnector::CreateServerBooks(location, Password(), connection);
        ReleaseConnection(connection);
    } catch (const DbConnector::NotPermittedError &) {
        MessageSeam::Current().Warning(
            this, QStringLiteral("用户“%1”没有在数据库服务器 %2 上新建数据库的权限,所以没有新建任何东西。\n"
                                 "请服务器的管理员在服务器上运行下面这一行命令,为您建好空的数据库“%3”:\n\n%4\n\n"
                                 "建好后,再点击“在服务器上新建账套”,就会在其中建立账套。")
                      .arg(location.user, hostPort, location.database, DbConnector::CreatedbCommand(location)));
        return;
    } catch (const DbError &e) {
        MessageSeam::Current().Warning(this, QStringLiteral("没有新建账套。\n") + e.Message());
        return;
    }
    // This is reached only after the creation succeeded and the connection was released.
    Q_EMIT ServerBooksCreated(QStringLiteral("已在数据库服务器 %1 上新建账套“%2”。").arg(hostPort, location.database));
}
