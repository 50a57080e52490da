#pragma once

#include "MoneyEntryFrm.h"

#include <QList>
#include <memory>
#include <optional>
#include <vector>

class EmployeeDao;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SysDao;
struct EmployeeInfo;

// The entry of other (non-operating) expenses ("其他非营业支出数据录入") on
// two pages: "工资支付", an employee's monthly pay worked out from his base
// salary, the month's sales and commission and his attendance, and
// "其他非营业支出", every other expense, money paid to a client or a supplier
// included. Each "确定" (and the toolbar's 保存) books the page on top as
// one row of other income with the amount negated, through the stock
// ledger, which settles the party's account.
//
// On the pay page: E reads the employee's base salary and the month's
// sales, W the month's work days and his attendance, T works out the
// commission, the absence deduction and the total. A change of employee runs
// E, W, T (and sets the bonus, tax and lateness deduction back to 0); of the
// year or month W, E, T; of the commission mode (or the per-piece amount or
// rate) T; a change of an editable part only the total. The figures are
// held as numbers: what is worked out is shown in its box and booked as
// worked out, what the user types is read once from what was typed.
// Paying an employee a second time in the month of the pay date asks first.
class TExpensesEditFrm : public MoneyEntryFrm
{
    Q_OBJECT
public:
    explicit TExpensesEditFrm(QWidget *parent = nullptr);
    ~TExpensesEditFrm() override;

    enum Page { PayPage = 0, ExpensePage = 1 };

protected:
    Booking CheckedBooking() override;
    void Opened() override;

private:
    void buildPayPage();
    void buildExpensePage();
    Booking checkedPay();

    // A part of the pay: its box and the number it stands for.
    struct PayPart
    {
        QLineEdit *box = nullptr;
        double value = 0;
    };
    double &partOf(const QLineEdit *box);
    // Shows `text` in `box` as the program's own figure (not read back).
    void showFigure(QLineEdit *box, const QString &text);
    void resetTypedParts();
    void typedPart(QLineEdit *box);

    void employeeFigures(); // E
    void workingDays();     // W
    void totals();          // T
    void total();           // T, its last part
    void modeChanged();
    void setWorkDays();
    int chosenEmployee() const; // the index in m_employees, -1 for none
    int chosenMode() const;

    std::unique_ptr<EmployeeDao> m_employeeDao;
    std::unique_ptr<SysDao> m_sysDao;

    // Pay
    QList<EmployeeInfo> m_employees;
    double m_base = 0;
    double m_pieces = 0;
    double m_sellAmount = 0;
    int m_workDays = 0;
    int m_daysWorked = 0;
    QComboBox *m_years = nullptr;
    QComboBox *m_months = nullptr;
    QComboBox *m_employee = nullptr;
    QLineEdit *m_baseBox = nullptr;
    QLineEdit *m_piecesBox = nullptr;
    QLineEdit *m_sellAmountBox = nullptr;
    QLineEdit *m_workDaysBox = nullptr;
    QLineEdit *m_workedBox = nullptr;
    QLineEdit *m_lateBox = nullptr;
    QLineEdit *m_earlyBox = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_perPiece = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_commission = nullptr;
    QLineEdit *m_bonus = nullptr;
    QLineEdit *m_tax = nullptr;
    QLineEdit *m_lateness = nullptr;
    QLineEdit *m_absence = nullptr;
    QLineEdit *m_total = nullptr;
    QPushButton *m_setDays = nullptr;
    QLabel *m_daysHint = nullptr;
    std::vector<PayPart> m_parts; // commission, bonus, tax, lateness, absence
    std::optional<double> m_totalValue;
    bool m_showingFigures = false;
    QComboBox *m_payOperator = nullptr;
    QLineEdit *m_payRemark = nullptr;
};
