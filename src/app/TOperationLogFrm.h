#pragma once

#include "LineQueryWindow.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QDateEdit;

// The audit trail ("操作日志"): who did what and when, by period, user and
// kind, and the day up to which the books are locked ("账期锁定至" + 保存).
class TOperationLogFrm : public LineQueryWindow
{
    Q_OBJECT
public:
    explicit TOperationLogFrm(QWidget *parent = nullptr);

    // Lists the log of the chosen period, user and kind. Throws DbError.
    void Query() override;
    // Stores the lock date shown when "账期锁定至" is ticked, else lifts the
    // lock. Throws DbError.
    void SaveLock();
    // Shows the record the line names, as it stands now, in a window of its
    // own (returned; it closes itself), or says why it cannot. Throws DbError.
    QDialog *OpenRecord(int row);

protected:
    // Offers the users and kinds, shows the lock and lists this month.
    void Opened() override;

private:
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QComboBox *m_users = nullptr;
    QComboBox *m_kinds = nullptr;
    QCheckBox *m_locked = nullptr;
    QDateEdit *m_lock = nullptr;
};
