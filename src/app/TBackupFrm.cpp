/*
 * The backup and restore dialog. It lists the backup copies in the backup folder that CommonInfo
 * names, takes a new copy, and restores one. File books are replaced in place. Server books are
 * restored into a new database, the old one is marked replaced and the ini file is switched to the
 * new one; after either restore the program restarts. It also runs the books check and shows the
 * findings in a grid. That grid reads from its own named connection, which the dialog creates on
 * the first check and releases in its destructor. Every button handler runs through GuardAction.
 */
#include "TBackupFrm.h"

#include "BooksCheck.h"
#include "CommonInfo.h"
#include "DBGrid2Excel.h"
#include "DBMgr.h"
#include "DbLocation.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "LumoraIni.h"
#include "FindingsListDao.h"
#include "MessageSeam.h"
#include "ResultGrid.h"
#include "Startup.h"
#include "TMyButton1.h"
#include "UpgradeBackup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUuid>

namespace {

// A function-local static shared by all dialogs, so SetRestart replaces the action for every later
// restore.
std::function<void()> &restartAction()
{
    // The books were replaced and a copy of the old ones kept: this program
    // leaves at once, without the exit question or the exit backup (quit()
    // would close the main window, which asks whether to exit).
    static std::function<void()> restart = [] {
        // Starts a new copy of the program with the same arguments, leaving out the program path
        // itself, then ends the event loop with code 0.
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        QCoreApplication::exit(0);
    };
    return restart;
}

// The 26-pixel title bar is a child of the frame. Content placed below y=26 is therefore not
// covered.
QFrame *group(QWidget *parent, const QString &header, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(geometry);
    auto *title = new QLabel(header, frame);
    title->setGeometry(1, 1, geometry.width() - 2, 26);
    title->setIndent(10);
    title->setStyleSheet(QStringLiteral("background: rgb(34, 82, 151); color: white; font-weight: bold;"));
    return frame;
}

QString sizeText(qint64 bytes)
{
    // 1024-based with one decimal: 500 gives "500 B", 1536 gives "1.5 KB" and 3145728 gives "3.0
    // MB".
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / 1024.0 / 1024.0, 0, 'f', 1);
}

QString stateText(const BackupShelf::Copy &c)
{
    if (!c.problem.isEmpty())
        return QStringLiteral("不可用:") + c.problem;
    // A copy with no problem and any checksum state other than Matches is shown as having no
    // checksum file.
    return c.checksum == BackupShelf::Checksum::Matches ? QStringLiteral("完好(校验值相符)")
                                                        : QStringLiteral("完好(无校验文件)");
}

constexpr int kWidth = 860;
} // namespace

void TBackupFrm::SetRestart(std::function<void()> restart)
{
    restartAction() = std::move(restart);
}

TBackupFrm::TBackupFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBackupFrm"));
    setWindowTitle(QStringLiteral("数据备份与恢复"));
    const CommonInfo &common = CommonInfo::GetInstance();
    m_server = DbLocation::Parse(common.DataPath).isServer();
    m_folder = common.BakDataPath;
    // Only server books need the PostgreSQL tools. File books never count them as missing.
    m_toolsMissing = m_server && !UpgradeBackup::ServerToolsInstalled();

    QFrame *copies = group(this, m_server ? QStringLiteral("备份列表(服务器账本的 pg_dump 备份)")
                                          : QStringLiteral("备份列表"),
                           QRect(12, 12, kWidth - 24, 330));
    m_folderLabel = new QLabel(copies);
    m_folderLabel->setObjectName(QStringLiteral("lblFolder"));
    m_folderLabel->setGeometry(12, 32, kWidth - 48, 22);
    m_folderLabel->setText(QStringLiteral("备份文件夹:%1").arg(QDir::toNativeSeparators(m_folder)));
    m_list = new QTableWidget(0, 5, copies);
    m_list->setObjectName(QStringLiteral("gridBackups"));
    m_list->setGeometry(12, 58, kWidth - 48, 196);
    m_list->setHorizontalHeaderLabels({QStringLiteral("备份时间"), QStringLiteral("文件名"), QStringLiteral("大小"),
                                       QStringLiteral("版本"), QStringLiteral("检查结果")});
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The fifth column gets no width here; it stretches over the rest.
    for (const auto &[column, width] : {std::pair{0, 140}, {1, 250}, {2, 80}, {3, 50}})
        m_list->setColumnWidth(column, width);

    auto *keepLabel = new QLabel(QStringLiteral("保留的备份份数:"), copies);
    keepLabel->setGeometry(12, 260, 120, 28);
    m_keep = new QSpinBox(copies);
    m_keep->setObjectName(QStringLiteral("spnKeep"));
    // The lowest value is 1, so the kept count can never be saved as zero.
    m_keep->setRange(1, 999);
    m_keep->setGeometry(134, 260, 70, 28);
    auto *saveKeep = TMyButton1::Create(copies, QStringLiteral("保存份数"), QStringLiteral("btnSaveKeep"),
                                        QRect(212, 260, 96, 28));
    m_notice = new QLabel(copies);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setGeometry(12, 290, kWidth - 48, 38);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: rgb(180, 40, 20);"));
    if (m_toolsMissing)
        m_notice->setText(QStringLiteral("本机没有安装 PostgreSQL 客户端工具 (pg_dump、pg_restore),"
                                         "不能备份或检查服务器上的账本。请安装 postgresql-client。"));
    else if (m_server)
        m_notice->setText(QStringLiteral("服务器上的账本恢复到一个新的数据库,原来的数据库保持不变,并标记为已被替换。"));

    QFrame *check = group(this, QStringLiteral("账务自检"), QRect(12, 400, kWidth - 24, 300));
    m_checkResult = new QLabel(check);
    m_checkResult->setObjectName(QStringLiteral("lblCheckResult"));
    m_checkResult->setGeometry(12, 32, kWidth - 48, 22);
    m_findings = new ResultGrid(check);
    m_findings->setObjectName(QStringLiteral("gridFindings"));
    m_findings->setGeometry(12, 58, kWidth - 48, 118);
    // The grid is too narrow for the long texts: the current finding is
    // shown whole below it.
    m_detail = new QLabel(check);
    m_detail->setObjectName(QStringLiteral("lblFindingDetail"));
    m_detail->setGeometry(12, 180, kWidth - 48, 110);
    m_detail->setWordWrap(true);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_findings, &QTableView::clicked, this, [this] { showDetail(); });

    const int buttonsTop = 352;
    m_backup = TMyButton1::Create(this, QStringLiteral("立即备份"), QStringLiteral("btnBackup"),
                                  QRect(12, buttonsTop, 110, 34));
    m_restore = TMyButton1::Create(this, QStringLiteral("恢复"), QStringLiteral("btnRestore"),
                                   QRect(132, buttonsTop, 110, 34));
    auto *refreshButton = TMyButton1::Create(this, QStringLiteral("刷新"), QStringLiteral("btnRefresh"),
                                       QRect(252, buttonsTop, 110, 34));
    auto *checkButton = TMyButton1::Create(this, QStringLiteral("账务自检"), QStringLiteral("btnCheck"),
                                           QRect(kWidth - 360, buttonsTop, 110, 34));
    m_export = TMyButton1::Create(this, QStringLiteral("导出"), QStringLiteral("tbExport"),
                                  QRect(kWidth - 240, buttonsTop, 110, 34));
    auto *close = TMyButton1::Create(this, QStringLiteral("关闭"), QStringLiteral("btnClose"),
                                     QRect(kWidth - 122, buttonsTop, 110, 34));
    m_export->setEnabled(false);
    // Without the tools, backing up and restoring server books are turned off. The list also stays
    // empty, as refresh shows.
    m_backup->setEnabled(!m_toolsMissing);
    m_restore->setEnabled(!m_toolsMissing);

    connect(m_backup, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onBackup(); }); });
    connect(m_restore, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onRestore(); }); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { refresh(); }); });
    connect(checkButton, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onCheck(); }); });
    connect(m_export, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onExport(); }); });
    connect(saveKeep, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { onSaveKeep(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kWidth, 712);
    GuardAction(this, [this] {
        // Runs under GuardAction like the buttons. The kept count is read from the open books
        // before the list is filled.
        m_keep->setValue(BackupShelf::KeepCount(DBMgr::GetInstance().GetConnection()));
        refresh();
    });
}

TBackupFrm::~TBackupFrm()
{
    // The grid's query runs on the findings connection, so the grid is closed before that
    // connection is released.
    m_findings->Close();
    if (!m_findingsConnection.isEmpty())
        ReleaseConnection(m_findingsConnection);
}

void TBackupFrm::refresh()
{
    // No tools or no backup folder gives an empty list rather than a lookup.
    m_copies = (m_toolsMissing || m_folder.isEmpty()) ? QList<BackupShelf::Copy>()
                                                      : BackupShelf::List(m_folder, m_server);
    m_list->setRowCount(int(m_copies.size()));
    // m_copies is kept in the list's row order, so a row number indexes the copy it shows.
    for (int row = 0; row < m_copies.size(); ++row) {
        const BackupShelf::Copy &c = m_copies[row];
        const QStringList cells{c.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c.name, sizeText(c.size),
                                c.version > 0 ? QString::number(c.version) : QStringLiteral("—"), stateText(c)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            if (column == 2 || column == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == 4 && !c.problem.isEmpty())
                item->setForeground(QColor(180, 40, 20));
            m_list->setItem(row, column, item);
        }
    }
    if (!m_copies.isEmpty())
        m_list->selectRow(0);
}

void TBackupFrm::onBackup()
{
    const DbLocation location = DbLocation::Parse(CommonInfo::GetInstance().DataPath);
    // The password is passed only for server books; file books are copied without one.
    const QString copy = BackupShelf::TakeNow(DBMgr::GetInstance().GetConnection(), location,
                                              m_server ? Startup::DatabasePassword() : QString(), m_folder);
    // Refreshed before the message so the new copy is already listed.
    refresh();
    MessageSeam::Current().Information(this, QStringLiteral("备份完成:%1").arg(QDir::toNativeSeparators(copy)));
}

void TBackupFrm::onRestore()
{
    const int row = m_list->currentRow();
    // The row is checked against m_copies too, since the list can be refilled by refresh.
    if (row < 0 || row >= m_copies.size()) {
        MessageSeam::Current().Warning(this, QStringLiteral("请先在列表中选择要恢复的备份。"));
        return;
    }
    const QString copy = m_copies[row].path;
    const QString shown = QDir::toNativeSeparators(copy);
    // Examine's refusal ends the restore before any question. A copy without a checksum needs an
    // explicit yes.
    const BackupShelf::Verdict verdict = BackupShelf::Examine(copy);
    if (!verdict.refusal.isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("不能用这个备份恢复,账本没有改动。\n%1").arg(verdict.refusal));
        return;
    }
    if (verdict.unverifiable
        && !MessageSeam::Current().Question(
            this,
            QStringLiteral("备份 %1 没有校验文件,无法确认它在备份后没有被改动。仍要用它恢复吗?").arg(shown),
            QStringLiteral("确认恢复"))) {
        return;
    }
    // Server copies leave here, before the findings question and the final confirmation.
    // restoreOnServer asks its own and checks the books it restored instead.
    if (m_server) {
        restoreOnServer(copy);
        return;
    }
    if (!verdict.findings.isEmpty()
        && !MessageSeam::Current().Question(
            this,
            QStringLiteral("备份中的账本自检发现 %1 个问题:\n%2\n仍要用它恢复吗?")
                .arg(verdict.findings.size())
                .arg(BooksCheck::Report(verdict.findings)),
            QStringLiteral("确认恢复"))) {
        return;
    }
    if (!MessageSeam::Current().Question(
            this,
            QStringLiteral("用备份 %1 替换当前的账本吗?\n备份之后录入的数据将不在恢复后的账本中;"
                           "当前的账本会先另存一份“恢复前备份”。")
                .arg(shown),
            QStringLiteral("确认恢复"))) {
        return;
    }
    // Restore returns the path of the copy it saved of the current books, and the message shows
    // that path. The program restarts at once instead of working on in the replaced books.
    const QString safety = BackupShelf::Restore(copy, CommonInfo::GetInstance().DataPath, m_folder);
    MessageSeam::Current().Information(
        this, QStringLiteral("恢复完成。恢复前的账本已另存为 %1。\n程序将重新启动,请重新登录。")
                  .arg(QDir::toNativeSeparators(safety)));
    restartAction()();
}

void TBackupFrm::restoreOnServer(const QString &copy)
{
    CommonInfo &common = CommonInfo::GetInstance();
    const DbLocation live = DbLocation::Parse(common.DataPath);
    DbLocation target = live;
    // The new database name is built from the live location and the current time. The live
    // database itself is left as it is.
    target.database = BackupShelf::ProposedDatabaseName(live, QDateTime::currentDateTime());
    if (!MessageSeam::Current().Question(
            this,
            QStringLiteral("备份 %1 将恢复到服务器上的新数据库“%2”中,当前的数据库“%3”保持不变。\n"
                           "恢复后本机改用新的数据库,其他电脑打开原来的数据库时会被告知改用新的数据库。\n"
                           "用这个名称新建数据库并恢复吗?")
                .arg(QDir::toNativeSeparators(copy), target.database, live.database),
            QStringLiteral("确认恢复"))) {
        return;
    }
    const QString password = Startup::DatabasePassword();
    const QList<BooksFinding> findings = BackupShelf::RestoreServerCopy(copy, target, password);
    if (!findings.isEmpty()
        && !MessageSeam::Current().Question(
            this,
            QStringLiteral("恢复出的账本自检发现 %1 个问题:\n%2\n仍要改用它吗?")
                .arg(findings.size())
                .arg(BooksCheck::Report(findings)),
            QStringLiteral("确认恢复"))) {
        // Declining drops the database just restored, leaving the server as before.
        BackupShelf::DiscardServerCopy(target, password);
        return;
    }
    try {
        // The old books are marked replaced before the ini file changes. If marking fails, the new
        // database is dropped and the error goes on to GuardAction, with the ini file still naming
        // the live books.
        BackupShelf::MarkReplaced(DBMgr::GetInstance().GetConnection(), target);
    } catch (const DbError &) {
        BackupShelf::DiscardServerCopy(target, password);
        throw;
    }
    // The backup path is read from the ini file again and written back unchanged with the new
    // location.
    WriteIniInfo(target.ToString(), ReadIniInfo().BakDataPath);
    common.DataPath = target.ToString();
    MessageSeam::Current().Information(
        this, QStringLiteral("恢复完成,本机已改用新的数据库 %1。\n其他电脑请在“数据库设置”中选择这个数据库。\n"
                             "程序将重新启动,请重新登录。")
                  .arg(target.ToString()));
    restartAction()();
}

void TBackupFrm::onCheck()
{
    const QList<BooksFinding> findings = BooksCheck::Run(DBMgr::GetInstance().GetConnection());
    // Created once per dialog. The UUID keeps its name apart from any other open dialog's, and
    // later checks reuse it.
    if (m_findingsConnection.isEmpty()) {
        const QString name = QStringLiteral("lumora-findings-") + QUuid::createUuid().toString(QUuid::Id128);
        FindingsListDao::Open(name);
        m_findingsConnection = name;
    }
    // false: the connection is taken as FindingsListDao::Open left it, without opening it again.
    const QSqlDatabase list = QSqlDatabase::database(m_findingsConnection, false);
    // The list is filled before the grid runs its query, so the grid shows this check's findings.
    FindingsListDao(list).Fill(findings);
    m_findings->Open(FindingsListDao::ListSql(), list);
    SetGridColumns(m_findings,
                   {QStringLiteral("问题"), QStringLiteral("对象"), QStringLiteral("账上数"), QStringLiteral("应为"),
                    QStringLiteral("说明"), QStringLiteral("处理办法")},
                   {80, 110, 80, 80, 240, 240}, 6);
    m_checkResult->setText(findings.isEmpty()
                               ? QStringLiteral("没有发现问题")
                               : QStringLiteral("发现 %1 个问题:").arg(findings.size()));
    // Export is possible only after a check that found something.
    m_export->setEnabled(!findings.isEmpty());
    if (m_findings->selectionModel())
        // A lambda cannot be a unique connection (Qt refuses the connection):
        // the member is connected, once per selection model.
        connect(m_findings->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TBackupFrm::showDetail,
                Qt::UniqueConnection);
    showDetail();
}

void TBackupFrm::showDetail()
{
    // No current row, as after a check with no findings, clears the detail.
    const int row = m_findings->CurrentRow();
    if (row < 0) {
        m_detail->clear();
        return;
    }
    m_detail->setText(QStringLiteral("说明:%1\n处理办法:%2")
                          .arg(m_findings->CurrentValue(4).toString(), m_findings->CurrentValue(5).toString()));
}

void TBackupFrm::onSaveKeep()
{
    // Stored in the open books, where the constructor reads it back.
    BackupShelf::SetKeepCount(DBMgr::GetInstance().GetConnection(), m_keep->value());
    MessageSeam::Current().Information(this, QStringLiteral("保存成功!"));
}

void TBackupFrm::onExport()
{
    ExportGridToExcel(m_findings);
}
