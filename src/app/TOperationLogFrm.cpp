#include "TOperationLogFrm.h"

#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "OperationLog.h"
#include "ResultGrid.h"
#include "SysDao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

TOperationLogFrm::TOperationLogFrm(QWidget *parent)
    : LineQueryWindow(parent, QStringLiteral("TOperationLogFrm"), QStringLiteral("操作日志"))
{
    m_begin = AddDate(QStringLiteral("开始日期:"), QStringLiteral("dtBegin"));
    m_end = AddDate(QStringLiteral("结束日期:"), QStringLiteral("dtEnd"));
    m_users = AddList(QStringLiteral("用户:"), QStringLiteral("cmbUser"), 100);
    m_kinds = AddList(QStringLiteral("操作:"), QStringLiteral("cmbKind"), 100);
    auto *lockCaption = new QLabel(QStringLiteral("账期锁定至:"), this);
    AddToPanel(lockCaption);
    m_lock = new QDateEdit(this);
    m_lock->setObjectName(QStringLiteral("dtLock"));
    m_lock->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_lock->setCalendarPopup(true);
    // The earliest day stands for "not locked".
    m_lock->setMinimumDate(QDate(1900, 1, 1));
    m_lock->setSpecialValueText(QStringLiteral("未锁定"));
    AddToPanel(m_lock);
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("btnSaveLock"));
    AddToPanel(save);
    connect(save, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { SaveLock(); }); });
    FinishLayout(QStringLiteral("grdOperationLog"), 900, 520);
}

void TOperationLogFrm::Opened()
{
    const QDate today = QDate::currentDate();
    m_begin->setDate(QDate(today.year(), today.month(), 1));
    m_end->setDate(today);
    GuardAction(this, [this] {
        m_users->clear();
        m_users->addItem(QStringLiteral("全部"), -1);
        for (const SysUserInfo &u : SysDao().GetSysUsers())
            m_users->addItem(u.UserName, u.Id);
        m_kinds->clear();
        m_kinds->addItem(QStringLiteral("全部"), QString());
        for (const QString &kind : OperationLogDao().Kinds())
            m_kinds->addItem(kind, kind);
        const QDate lock = OperationLogDao().LockDate();
        m_lock->setDate(lock.isValid() ? lock : m_lock->minimumDate());
        Query();
    });
}

void TOperationLogFrm::Query()
{
    Grid()->Open(OperationLogDao().Query(m_begin->date(), m_end->date(), m_users->currentData().toInt(),
                                         m_kinds->currentData().toString()));
    SetGridColumns(Grid(),
                   {QStringLiteral("时间"), QStringLiteral("用户"), QStringLiteral("电脑"), QStringLiteral("操作"),
                    QStringLiteral("记录表"), QStringLiteral("记录号"), QStringLiteral("内容"), QStringLiteral("序号")},
                   {130, 70, 90, 90, 110, 60, 300, 50}, 8);
}

void TOperationLogFrm::SaveLock()
{
    const QDate date = m_lock->date() == m_lock->minimumDate() ? QDate() : m_lock->date();
    OperationLogDao().SaveLockDate(date);
    MessageSeam::Current().Information(
        this, date.isValid() ? QStringLiteral("账期已锁定至 %1。").arg(date.toString(QStringLiteral("yyyy-MM-dd")))
                             : QStringLiteral("账期已解除锁定。"));
}
