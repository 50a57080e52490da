#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;

// The state correction dialog ("考勤状态修改"): sets the attendance state of
// one employee's day (leave, rest, ...), keeping the day's clock times.
class TWorkStateEditFrm : public QDialog
{
    Q_OBJECT
public:
    // Fills the employee and state lists.
    explicit TWorkStateEditFrm(QWidget *parent = nullptr);

    QComboBox *Employees() const { return m_employees; }
    QComboBox *States() const { return m_states; }
    QDateEdit *Date() const { return m_date; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void confirm();

    QComboBox *m_employees = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_states = nullptr;
};
