/*
 * Builds the operation-log window on top of LineQueryWindow. The constructor adds the date and
 * list filters, the lock check box with its date and save button, and a toolbar button, then lets
 * the base class finish the layout around the grid. Opened fills the lists and the stored lock
 * date from the database and then runs Query, which reads OperationLogDao into the grid.
 * OpenRecord reads the hidden RecordTable and RecordId columns of a log line and shows that
 * record's current fields in a separate non-modal dialog. Every button and double-click runs its
 * work inside GuardAction.
 */
#include "TOperationLogFrm.h"

#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "OperationLog.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"
#include "Schema.h"
#include "SysDao.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

// Widgets join the filter panel in the order they are added here, so this order is the order the
// user sees.
TOperationLogFrm::TOperationLogFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TOperationLogFrm"), QStringLiteral("操作日志"))
{
    m_begin = AddDate(QStringLiteral("开始日期:"), QStringLiteral("dtBegin"));
    m_end = AddDate(QStringLiteral("结束日期:"), QStringLiteral("dtEnd"));
    m_users = AddList(QStringLiteral("用户:"), QStringLiteral("cmbUser"), 100);
    m_kinds = AddList(QStringLiteral("操作:"), QStringLiteral("cmbKind"), 100);
    // Ticked: the books are locked up to the date beside it.
    m_locked = new QCheckBox(QStringLiteral("账期锁定至:"), this);
    m_locked->setObjectName(QStringLiteral("chkLock"));
    AddToPanel(m_locked);
    // The lock date starts disabled. Only the check box's toggled signal below enables it, so its
    // enabled state follows m_locked.
    m_lock = new QDateEdit(this);
    m_lock->setObjectName(QStringLiteral("dtLock"));
    m_lock->setAccessibleName(QStringLiteral("账期锁定至"));
    m_lock->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_lock->setCalendarPopup(true);
    m_lock->setMinimumWidth(110);
    m_lock->setEnabled(false);
    AddToPanel(m_lock);
    // Opened sets the date before the tick. This connection then enables or disables the editor to
    // match whatever tick it finds.
    connect(m_locked, &QCheckBox::toggled, m_lock, &QWidget::setEnabled);
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("btnSaveLock"));
    // Return in the filters must not store the lock.
    save->setAutoDefault(false);
    AddToPanel(save);
    // SaveLock, OpenRecord and Query are declared to throw DbError, so each handler is wrapped in
    // GuardAction rather than called directly.
    connect(save, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { SaveLock(); }); });
    QAbstractButton *open = Toolbar()->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("查看记录"),
                                                  QStringLiteral("tbOpenRecord"));
    connect(open, &QAbstractButton::clicked, this, [this] {
        GuardAction(this, [this] { OpenRecord(Grid()->CurrentRow()); });
    });
    // The double-click connection comes after FinishLayout, the call that receives the grid's
    // object name and the window size.
    FinishLayout(QStringLiteral("grdOperationLog"), 900, 520);
    connect(Grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double-click passes the clicked row, while the toolbar button passes the grid's
        // current row. Both go through OpenRecord's range check.
        GuardAction(this, [this, index] { OpenRecord(index.row()); });
    });
}

void TOperationLogFrm::Opened()
{
    const QDate today = QDate::currentDate();
    // The period runs from the 1st of the current month to today. On the 17th, for example, it
    // covers the 1st to the 17th.
    m_begin->setDate(QDate(today.year(), today.month(), 1));
    m_end->setDate(today);
    GuardAction(this, [this, today] {
        // The lists are cleared first, so calling Opened again does not add the users and kinds a
        // second time.
        m_users->clear();
        // The "全部" entries carry -1 (users) and an empty string (kinds) as their data. Query
        // passes these values to the DAO unchanged.
        m_users->addItem(QStringLiteral("全部"), -1);
        for (const SysUserInfo &u : SysDao().GetSysUsers())
            m_users->addItem(u.UserName, u.Id);
        m_kinds->clear();
        m_kinds->addItem(QStringLiteral("全部"), QString());
        for (const QString &kind : OperationLogDao().Kinds())
            m_kinds->addItem(kind, kind);
        const QDate lock = OperationLogDao().LockDate();
        // Unlocked books offer the end of last month, the usual day to lock.
        m_lock->setDate(lock.isValid() ? lock : QDate(today.year(), today.month(), 1).addDays(-1));
        m_locked->setChecked(lock.isValid());
        // Query runs last so both lists hold their entries. The first entry added to an empty
        // combo box becomes current, so the first listing is unfiltered by user and kind.
        Query();
    });
}

void TOperationLogFrm::Query()
{
    // The filters are read straight from the widgets: both dates plus the current item data of
    // each list.
    Grid()->Open(OperationLogDao().Query(m_begin->date(), m_end->date(), m_users->currentData().toInt(),
                                         m_kinds->currentData().toString()));
    SetGridColumns(Grid(),
                   {QStringLiteral("时间"), QStringLiteral("用户"), QStringLiteral("电脑"), QStringLiteral("操作"),
                    QStringLiteral("记录"), QStringLiteral("记录号"), QStringLiteral("内容"), QStringLiteral("序号")},
                   {130, 70, 90, 90, 110, 60, 300, 50}, 8);
    // The table's own name only serves 查看记录.
    Grid()->HideColumn(QStringLiteral("RecordTable"));
}

void TOperationLogFrm::SaveLock()
{
    // An unticked box stores an invalid QDate. The message below reports an invalid date as a
    // lifted lock.
    const QDate date = m_locked->isChecked() ? m_lock->date() : QDate();
    OperationLogDao().SaveLockDate(date);
    MessageSeam::Current().Information(
        this, date.isValid() ? QStringLiteral("账期已锁定至 %1。").arg(date.toString(QStringLiteral("yyyy-MM-dd")))
                             : QStringLiteral("账期已解除锁定。"));
}

QDialog *TOperationLogFrm::OpenRecord(int row)
{
    ResultGridModel *model = Grid()->Model();
    // A row of -1 (no current row) or one past the end is refused with a notice and nullptr.
    if (row < 0 || row >= Grid()->RowCount()) {
        MessageSeam::Current().Information(this, QStringLiteral("请先选中一行日志。"));
        return nullptr;
    }
    const QString table = model->RawValue(row, QStringLiteral("RecordTable")).toString();
    const QVariant idValue = model->RawValue(row, QStringLiteral("RecordId"));
    // A null RecordId becomes -1, so it falls into the same "no record" case as an empty table
    // name.
    const qint64 id = idValue.isNull() ? -1 : idValue.toLongLong();
    if (table.isEmpty() || id < 0) {
        MessageSeam::Current().Information(this, QStringLiteral("这一行日志没有指向某条记录（如登录、设置的修改）。"));
        return nullptr;
    }
    const QList<QPair<QString, QString>> fields = OperationLogDao().RecordFields(table, id);
    // An empty field list is reported as a deleted record, showing the table's caption and the id.
    if (fields.isEmpty()) {
        MessageSeam::Current().Information(
            this, QStringLiteral("%1 #%2 已不存在（已被删除）。").arg(Schema::TableCaption(table)).arg(id));
        return nullptr;
    }
    // The dialog has this window as its parent but frees itself on close. show() keeps it
    // non-modal, so the log stays usable and the open dialog can be returned.
    auto *dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("dlgLogRecord"));
    dialog->setWindowTitle(QStringLiteral("%1 #%2").arg(Schema::TableCaption(table)).arg(id));
    auto *grid = new QTableWidget(int(fields.size()), 2, dialog);
    grid->setObjectName(QStringLiteral("grdRecordFields"));
    grid->setHorizontalHeaderLabels({QStringLiteral("字段"), QStringLiteral("值")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < fields.size(); ++i) {
        grid->setItem(i, 0, new QTableWidgetItem(fields[i].first));
        grid->setItem(i, 1, new QTableWidgetItem(fields[i].second));
    }
    grid->resizeColumnToContents(0);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    // The Close button carries the reject role, so rejected is the signal it emits. Wiring that to
    // close lets WA_DeleteOnClose free the dialog.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    dialog->resize(520, 560);
    dialog->show();
    return dialog;
}
