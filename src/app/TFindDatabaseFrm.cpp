/*
 * Shown when the configured books cannot be opened. It explains the problem and offers several
 * ways forward: another database file, a server with login, retrying the same books, new empty
 * books, or a generated demo shop. Each successful route hides the dialog and emits
 * DatabaseAdopted, while each failure shows a warning and keeps the dialog open. ShowProblem
 * supplies the failed location and arranges the buttons, and Retry does nothing until it has been
 * called. SetDemoOptions sets the years and number of movements that onDemo describes and
 * generates.
 */
#include "TFindDatabaseFrm.h"

#include "AppPaths.h"
#include "DatabaseLocationBox.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "MessageSeam.h"
#include "Startup.h"
#include "TMyButton1.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TFindDatabaseFrm::TFindDatabaseFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFindDatabaseFrm"));
    setWindowTitle(QStringLiteral("设置数据库路径"));

    // This default text stands until ShowProblem replaces it with the explained problem.
    m_hint = new QLabel(
        QStringLiteral("无法打开您设置的或默认路径下的数据库文件,数据库文件已损坏或丢失，"
                       "请重新输入有效的数据库文件路径!"),
        this);
    m_hint->setObjectName(QStringLiteral("lblHint"));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_hint->setGeometry(20, 16, 500, 112);

    m_box = new DatabaseLocationBox(
        this, {QStringLiteral("edtPath"), QStringLiteral("btnBrowse"), QStringLiteral("浏览"), QString()}, 500);
    m_box->move(20, 136);
    // 16 pixels below the location box, which starts at y=136.
    const int buttonsTop = 136 + DatabaseLocationBox::Height + 16;
    m_buttonsTop = buttonsTop;

    // Create and retry start at the same spot. Retry is hidden until ShowProblem allows it and
    // rearranges both buttons.
    m_create = TMyButton1::Create(this, QStringLiteral("新建数据库"), QStringLiteral("btnCreate"),
                                  QRect(20, buttonsTop, 110, 30));
    m_retry = TMyButton1::Create(this, QStringLiteral("重试"), QStringLiteral("btnRetry"),
                                 QRect(20, buttonsTop, 110, 30));
    m_retry->hide();
    m_demo = TMyButton1::Create(this, QStringLiteral("创建演示账套"), QStringLiteral("btnDemo"),
                                QRect(218, buttonsTop, 100, 30));
    auto *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                             QRect(324, buttonsTop, 92, 30));
    auto *quit = TMyButton1::Create(this, QStringLiteral("退出"), QStringLiteral("btnQuit"),
                               QRect(428, buttonsTop, 92, 30));
    connect(m_box, &DatabaseLocationBox::ServerBooksCreated, this,
            [this](const QString &done) { GuardAction(this, [&] { onServerBooksCreated(done); }); });
    connect(m_create, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onCreate(); }); });
    connect(m_demo, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onDemo(); }); });
    connect(m_retry, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onRetry(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onConfirm(); }); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    // The height is the button row plus a 30-pixel button plus a 16-pixel margin.
    setFixedSize(540, buttonsTop + 46);
}

void TFindDatabaseFrm::ShowProblem(const QString &location, DbConnector::OpenProblem problem)
{
    m_location = location;
    const Startup::Notice notice = Startup::Explain(problem, location);
    // The hint is the explained message and its advice, one per line. The buttons follow from the
    // problem kind: retry when MayRetry allows it, create and demo when MayOfferNewBooks does.
    m_hint->setText(notice.message + QLatin1Char('\n') + notice.advice);
    const bool retry = Startup::MayRetry(problem);
    m_create->setVisible(Startup::MayOfferNewBooks(problem));
    m_demo->setVisible(Startup::MayOfferNewBooks(problem));
    m_retry->setVisible(retry);
    // Where both apply, trying the same books again comes first.
    m_retry->setGeometry(20, m_buttonsTop, retry && m_create->isVisibleTo(this) ? 92 : 110, 30);
    m_create->setGeometry(retry ? 118 : 20, m_buttonsTop, retry ? 96 : 110, 30);
    // Books on a server are shown as the ini keeps them, to be corrected here.
    const DbLocation where = DbLocation::Parse(location);
    // A failed file is not filled in. The path field starts empty, while server details are shown
    // with the remembered password.
    if (where.isServer())
        m_box->ShowLocation(where, Startup::DatabasePassword());
    else
        m_box->ShowLocation(DbLocation::File(QString()), QString());
}

QString TFindDatabaseFrm::HintText() const
{
    return m_hint->text();
}

QString TFindDatabaseFrm::PathText() const
{
    return m_box->FilePathText();
}

void TFindDatabaseFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        m_box->ClearFilePath();
    }
    QDialog::showEvent(event);
}

void TFindDatabaseFrm::onConfirm()
{
    // Server details take a separate route, through confirmServer.
    if (m_box->IsServerChosen()) {
        confirmServer();
        return;
    }
    const QString path = m_box->FilePathText();
    if (path.isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("路径为空!"));
        return;
    }
    try {
        // An existing file is adopted here. onCreate passes true for the file it makes.
        Startup::AdoptChosenDatabase(QDir::fromNativeSeparators(path), false);
    } catch (const DbConnector::DbOpenError &e) {
        using P = DbConnector::OpenProblem;
        const P problem = e.Problem();
        // These three problems get a plain "invalid file" message naming the path as typed. The
        // other problems are explained through Startup::Explain, and any other DbError below gets
        // the same plain message.
        if (problem == P::Foreign || problem == P::Missing || problem == P::Other) {
            MessageSeam::Current().Warning(
                this, QStringLiteral("无法打开") + path + QStringLiteral("路径上数据库文件无效! 请重新选择!"));
        } else {
            const Startup::Notice notice = Startup::Explain(problem, QDir::fromNativeSeparators(path));
            MessageSeam::Current().Warning(this, notice.message + QLatin1Char('\n') + notice.advice);
        }
        return;
    } catch (const DbError &) {
        MessageSeam::Current().Warning(
            this, QStringLiteral("无法打开") + path + QStringLiteral("路径上数据库文件无效! 请重新选择!"));
        return;
    }
    // The dialog is hidden rather than accepted, and DatabaseAdopted tells its listeners to go on
    // with the adopted books.
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::onRetry()
{
    // Empty until ShowProblem has been called, so there is nothing to retry.
    if (m_location.isEmpty())
        return;
    try {
        Startup::AdoptChosenDatabase(m_location, false);
    } catch (const DbConnector::DbOpenError &e) {
        // On a new failure the buttons are rearranged for the new problem before the warning is
        // shown.
        ShowProblem(m_location, e.Problem());
        const Startup::Notice notice = Startup::Explain(e.Problem(), m_location);
        MessageSeam::Current().Warning(this, notice.message + QLatin1Char('\n') + notice.advice);
        return;
    }
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::onCreate()
{
    // The suggested path is Data/Lumora.db under the program's home folder. An empty result means
    // the user cancelled.
    const QString file = MessageSeam::Current().SaveFileName(
        this, QStringLiteral("新建数据库文件"), AppPaths::Home() + QStringLiteral("/Data/Lumora.db"),
        QStringLiteral("数据库文件 (*.db)"));
    if (file.isEmpty())
        return;
    // New books are not the old ones found again: say so before making them.
    // Books kept on a server are shared with the other computers; a new file
    // here splits this computer off from them.
    const DbLocation configured = DbLocation::Parse(ReadIniInfo().DataPath);
    // The question depends on the books configured in the ini, not on what the box shows. For a
    // server it names host:port along with the new file.
    const QString question = configured.isServer()
        ? QStringLiteral("您设置的账本保存在数据库服务器 %1 上。新建数据库会在本机上开始一套独立的、空白的账本:"
                         "服务器上的商品、库存、客户、供应商和所有记录都不会出现在其中,"
                         "以后本机记的账也不会进入服务器上的账本,其他电脑看不到。"
                         "服务器上的账本不会被修改。\n确定要在本机新建数据库 %2 吗?")
              .arg(QStringLiteral("%1:%2").arg(configured.host).arg(configured.port), QDir::toNativeSeparators(file))
        : QStringLiteral("新建的数据库是一套独立的、空白的账本:原来账本中的商品、库存、"
                         "客户、供应商和所有记录都不会出现在其中,原来的账本也不会被修改。\n"
                         "确定要新建数据库 %1 吗?")
              .arg(QDir::toNativeSeparators(file));
    // Declining creates nothing.
    if (!MessageSeam::Current().Question(this, question, QStringLiteral("新建数据库")))
        return;
    try {
        Startup::AdoptChosenDatabase(file, true);
    } catch (const DbError &e) {
        MessageSeam::Current().Warning(this, QStringLiteral("无法创建数据库: ") + e.Message());
        return;
    }
    // The box shows the new file before the dialog hides.
    m_box->ShowLocation(DbLocation::File(file), QString());
    MessageSeam::Current().Information(
        this, QStringLiteral("已创建新的数据库:\n") + QDir::toNativeSeparators(file));
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::SetDemoOptions(const DemoShop::Options &options)
{
    // Used both in the confirmation text and for the generation itself.
    m_demoOptions = options;
}

// A demo shop is new, separate books like "新建数据库", filled with a made-up
// shop to try the program on; the window shows how far it is and may cancel.
void TFindDatabaseFrm::onDemo()
{
    const QString file = MessageSeam::Current().SaveFileName(
        this, QStringLiteral("创建演示账套"), AppPaths::Home() + QStringLiteral("/Data/演示账套.db"),
        QStringLiteral("数据库文件 (*.db)"));
    if (file.isEmpty())
        return;
    const QString question =
        QStringLiteral("演示账套是一套虚构的网店账本:两千多种商品(颜色、尺码),客户、供应商、员工,以及 %1 年里的"
                       "%2 笔进货、销售、退货、损耗和收付款,用来熟悉本程序。\n"
                       "它是一套独立的账本,与原来的账本无关,原来的账本不会被修改。\n确定要创建演示账套 %3 吗?")
            .arg(m_demoOptions.Years)
            .arg(m_demoOptions.Movements)
            .arg(QDir::toNativeSeparators(file));
    if (!MessageSeam::Current().Question(this, question, QStringLiteral("创建演示账套")))
        return;

    // The range 0–1000 shows progress in thousandths. WindowModal with a zero minimum duration
    // shows the dialog at once and blocks only this window.
    QProgressDialog progress(QStringLiteral("正在创建演示账套..."), QStringLiteral("取消"), 0, 1000, this);
    progress.setObjectName(QStringLiteral("demoProgress"));
    progress.setWindowTitle(QStringLiteral("创建演示账套"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    DemoShop::Summary summary;
    try {
        summary = DemoShop::Generate(DbLocation::File(file), QString(), m_demoOptions, [&](qint64 done, qint64 total) {
            // Scales progress to 0–1000. For example, 1000 done of 4000 gives 250. A zero total
            // shows the bar as full.
            progress.setValue(total > 0 ? int(done * 1000 / total) : 1000);
            progress.setLabelText(QStringLiteral("正在创建演示账套: %1 / %2 笔").arg(done).arg(total));
            // Processing events lets the Cancel click register. The callback returns false once
            // Cancel is pressed, and summary.Cancelled reports whether generation stopped.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    } catch (const DbError &e) {
        // The progress dialog is closed before the warning, so the message is not left behind it.
        progress.close();
        MessageSeam::Current().Warning(this, QStringLiteral("无法创建演示账套: ") + e.Message());
        return;
    }
    progress.close();
    // A cancelled demo is not adopted.
    if (summary.Cancelled) {
        MessageSeam::Current().Information(this, QStringLiteral("已取消,没有创建演示账套。"));
        return;
    }
    try {
        // The generated file is adopted as an existing one, not created again.
        Startup::AdoptChosenDatabase(file, false);
    } catch (const DbError &e) {
        MessageSeam::Current().Warning(this, QStringLiteral("无法打开演示账套: ") + e.Message());
        return;
    }
    m_box->ShowLocation(DbLocation::File(file), QString());
    MessageSeam::Current().Information(
        this, QStringLiteral("已创建演示账套:\n%1\n请用 Admin 登录(密码为空)。").arg(QDir::toNativeSeparators(file)));
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::confirmServer()
{
    // Server fields are checked before any connection is tried.
    if (const QString problem = m_box->ServerFieldsProblem(); !problem.isEmpty()) {
        MessageSeam::Current().Warning(this, problem);
        return;
    }
    const DbLocation location = m_box->Location();
    try {
        Startup::AdoptChosenServer(location, m_box->Password());
    } catch (const DbConnector::DbOpenError &e) {
        const Startup::Notice notice = Startup::Explain(e.Problem(), location.ToString());
        // The simplified error message is appended in parentheses after the explained problem.
        MessageSeam::Current().Warning(this, notice.message + QLatin1Char('\n') + notice.advice
                                                 + QStringLiteral("\n(%1)").arg(e.Message().simplified()));
        return;
    }
    hide();
    Q_EMIT DatabaseAdopted();
}

void TFindDatabaseFrm::onServerBooksCreated(const QString &done)
{
    // The box's completion message is shown first. Then the same server location and password from
    // the box are adopted.
    MessageSeam::Current().Information(this, done);
    try {
        Startup::AdoptChosenServer(m_box->Location(), m_box->Password());
    } catch (const DbError &e) {
        MessageSeam::Current().Warning(this, QStringLiteral("新建的账套无法打开: ") + e.Message());
        return;
    }
    hide();
    Q_EMIT DatabaseAdopted();
}
