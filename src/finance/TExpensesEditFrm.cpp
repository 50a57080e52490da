/*
 * Drives the two-page expense entry screen. The pay page works out one employee's monthly pay from
 * stored figures, and the expense page is the shared money entry with employee pay removed from
 * its types. Pay figures are held as numbers in m_parts, m_base, m_pieces and related fields, and
 * the boxes only display them. m_showingFigures marks text the program writes, so the textChanged
 * handlers don't read it back. After a change of employee, period or work days, employeeFigures,
 * workingDays and totals run again, with totals last because it uses what the other two stored.
 * CheckedBooking validates the page on top and returns a closure that books copies of the checked
 * values.
 */
#include "TExpensesEditFrm.h"

#include "CodeLists.h"
#include "CommonInfo.h"
#include "EmployeeDao.h"
#include "ErrorGuard.h"
#include "MessageSeam.h"
#include "MoneyEntry.h"
#include "PanelPieces.h"
#include "PayFigures.h"
#include "PdtStockDao.h"
#include "PeriodLists.h"
#include "SettlementPartyBox.h"
#include "SysDao.h"
#include "TMyButton1.h"
#include "TWorktimeSettingFrm.h"
#include "TradeFigures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr EntryScreenFrm::FieldGrid kPayGrid{130, {4, 284, 284}, {140, 140, 140}};
// The settings permission, which also opens the work time settings.
constexpr int kSettingsPermission = 27;
const QColor kSkyBlue(166, 202, 240);

const QString kTotalCaption = QStringLiteral("工资总支出:");
const QString kPayEmpty = QStringLiteral("工资支付金额为空！");

// A box greyed out by the commission mode takes the sky-blue colour; the
// stored rate or amount it holds stays readable on it.
void paintGreyedSkyBlue(QLineEdit *box)
{
    // Only the Disabled palette group changes, so the box looks normal while enabled and turns sky
    // blue with dark grey text once modeChanged disables it.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, kSkyBlue);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    box->setPalette(palette);
}
} // namespace

TExpensesEditFrm::TExpensesEditFrm(QWidget *parent)
    : MoneyEntryFrm(QStringLiteral("其他非营业支出数据录入"), parent), m_employeeDao(std::make_unique<EmployeeDao>()),
      m_sysDao(std::make_unique<SysDao>())
{
    setObjectName(QStringLiteral("TExpensesEditFrm"));
    buildPayPage();
    buildExpensePage();
    LayoutWithoutTree();
}

TExpensesEditFrm::~TExpensesEditFrm() = default;

void TExpensesEditFrm::buildPayPage()
{
    const FieldGrid &g = kPayGrid;
    AddPage(QStringLiteral("工资支付"), QStringLiteral("pagePay"));

    QFrame *who = AddSection(QStringLiteral("薪酬对象"), 2, QStringLiteral("pnlPayee"));
    AddDateField(who, g, QStringLiteral("支出时间："), QStringLiteral("dtPayDate"), 0, 0);
    m_years = AddChoice(who, g, QStringLiteral("薪酬月度："), QStringLiteral("cmbYear"), 1, 0);
    m_months = new QComboBox(who);
    m_months->setObjectName(QStringLiteral("cmbMonth"));
    m_months->setAccessibleName(QStringLiteral("薪酬月度："));
    const QRect yearBox = m_years->geometry();
    // The year list is narrowed to 76 pixels and the month list starts 80 pixels in, so the two
    // share the year's original slot with a 4-pixel gap.
    m_years->setGeometry(yearBox.x(), yearBox.y(), 76, yearBox.height());
    m_months->setGeometry(yearBox.x() + 80, yearBox.y(), yearBox.width() - 80, yearBox.height());
    m_employee = AddChoice(who, g, QStringLiteral("客服名称："), QStringLiteral("cmbEmployee"), 0, 1);

    QFrame *month = AddSection(QStringLiteral("本月业绩与考勤"), 5, QStringLiteral("pnlMonth"));
    m_baseBox = AddField(month, g, QStringLiteral("底薪:"), QStringLiteral("edtBase"), 0, 0, FieldKind::ReadOnly);
    m_piecesBox = AddField(month, g, QStringLiteral("本月销售件数:"), QStringLiteral("edtPieces"), 1, 0,
                           FieldKind::ReadOnly);
    m_sellAmountBox = AddField(month, g, QStringLiteral("本月销售金额:"), QStringLiteral("edtSellAmount"), 0, 1,
                               FieldKind::ReadOnly);
    m_workDaysBox = AddField(month, g, QStringLiteral("本月工作天数："), QStringLiteral("edtWorkDays"), 1, 1,
                             FieldKind::ReadOnly);
    m_workedBox = AddField(month, g, QStringLiteral("员工上班天数："), QStringLiteral("edtWorkedDays"), 0, 2,
                           FieldKind::ReadOnly);
    m_lateBox = AddField(month, g, QStringLiteral("本月迟到次数："), QStringLiteral("edtLateDays"), 1, 2,
                         FieldKind::ReadOnly);
    m_earlyBox = AddField(month, g, QStringLiteral("本月早退次数:"), QStringLiteral("edtEarlyDays"), 0, 3,
                          FieldKind::ReadOnly);
    // Placed over row 3 of the section. workingDays shows it only while the chosen month has no
    // work days set.
    m_setDays = TMyButton1::Create(month, QStringLiteral("工作天数未设置，点此设置"), QStringLiteral("btnSetWorkDays"),
                                   QRect(g.left[1] + 40, FieldTop(3) - 2, 230, FieldHeight + 4));
    m_daysHint = new QLabel(month);
    m_daysHint->setObjectName(QStringLiteral("lblDaysWorkedHint"));
    m_daysHint->setGeometry(g.left[0] + 20, FieldTop(4), EntryWidth - 40, FieldHeight);

    QFrame *mode = AddSection(QStringLiteral("提成设置"), 2, QStringLiteral("pnlCommission"));
    m_mode = AddChoice(mode, g, QStringLiteral("工资提成方式："), QStringLiteral("cmbMode"), 0, 0);
    m_perPiece = AddField(mode, g, QStringLiteral("按件提成金额："), QStringLiteral("edtPerPiece"), 0, 1,
                          FieldKind::Figure);
    m_rate = AddField(mode, g, QStringLiteral("按销售额提成比率："), QStringLiteral("edtRate"), 1, 1,
                      FieldKind::Figure);
    for (const auto &[box, unit] : {std::pair{m_perPiece, QStringLiteral("元")}, {m_rate, QStringLiteral("%")}}) {
        // Each setting box gives up 20 pixels: a 4-pixel gap plus the 16-pixel unit label to its
        // right.
        box->resize(box->width() - 20, box->height());
        auto *unitLabel = new QLabel(unit, mode);
        unitLabel->setGeometry(box->geometry().right() + 4, box->y(), 16, FieldHeight);
        paintGreyedSkyBlue(box);
    }

    QFrame *pay = AddSection(QStringLiteral("工资计算"), 7, QStringLiteral("pnlPay"));
    m_commission = AddField(pay, g, QStringLiteral("提成金额:"), QStringLiteral("edtCommission"), 0, 0,
                            FieldKind::Figure);
    m_bonus = AddField(pay, g, QStringLiteral("本月奖金:"), QStringLiteral("edtBonus"), 1, 0, FieldKind::Figure);
    m_tax = AddField(pay, g, QStringLiteral("税金保险:"), QStringLiteral("edtTax"), 0, 1, FieldKind::Figure);
    m_lateness = AddField(pay, g, QStringLiteral("迟到早退扣除:"), QStringLiteral("edtLateness"), 1, 1,
                          FieldKind::Figure);
    m_absence = AddField(pay, g, QStringLiteral("缺勤扣除："), QStringLiteral("edtAbsence"), 0, 2, FieldKind::Figure);
    m_total = AddField(pay, g, kTotalCaption, QStringLiteral("edtTotal"), 1, 2, FieldKind::Figure);
    m_payOperator = AddOperatorField(pay, g, QStringLiteral("经手人："), QStringLiteral("cmbPayOperator"), 0, 3);
    m_payRemark = AddField(pay, g, QStringLiteral("备注："), QStringLiteral("edtPayRemark"), 0, 4, FieldKind::Text, 2);
    const QStringList hints{QStringLiteral("缺勤扣除 = 底薪 x (本月工作天数 - 本月上班天数) / 本月工作天数 。"),
                            QStringLiteral("工资总支出 = 底薪 + 提成 + 奖金 - 缺勤扣除 - 迟到早退扣除 - 税金。")};
    for (int i = 0; i < hints.size(); ++i) {
        auto *hint = new QLabel(hints[i], pay);
        hint->setObjectName(QStringLiteral("lblPayHint%1").arg(i + 1));
        // The two formula hints take rows 5 and 6 of the seven-row section.
        hint->setGeometry(g.left[0] + 20, FieldTop(5 + i), EntryWidth - 40, FieldHeight);
    }
    AddConfirm();

    // Every part starts at 0, both as a number and in its box. partOf finds a part by its box, so
    // only boxes registered here may be passed to it.
    for (QLineEdit *part : {m_commission, m_bonus, m_tax, m_lateness, m_absence}) {
        m_parts.push_back({part, 0});
        showFigure(part, QStringLiteral("0"));
    }

    // The lists and stored salary settings load before any signal is connected, so filling them
    // sets off none of the recalculation handlers.
    GuardAction(this, [this] {
        PeriodLists::FillYears(m_years);
        PeriodLists::FillMonths(m_months);
        CodeLists::FillCodeList(m_mode, QStringLiteral("SalaryAddType"), false);
        EmployeeSettingInfo settings;
        m_sysDao->LoadSalarySettings(settings);
        // Selects the mode item whose code Id equals the stored SalaryAddType. With no match, the
        // list keeps whatever item FillCodeList left current.
        for (int i = 0; i < m_mode->count(); ++i) {
            if (m_mode->itemData(i).value<CodeInfo>().Id == settings.SalaryAddType)
                m_mode->setCurrentIndex(i);
        }
        m_perPiece->setText(PayFigures::ShowFigure(settings.SalaryAddAmount));
        m_rate->setText(PayFigures::ShowFigure(settings.SalaryAddRate));
    });
    // Called directly to set which setting box is enabled and to work out the first totals,
    // because m_mode's signal is connected only further down.
    modeChanged();

    // Wraps a member step in a slot that runs it under GuardAction, for connections that need
    // nothing more.
    const auto guarded = [this](void (TExpensesEditFrm::*step)()) {
        return [this, step] { GuardAction(this, [this, step] { (this->*step)(); }); };
    };
    // On an employee change the typed parts are reset before E, W and T run, so total works with
    // zeros instead of the previous person's bonus, tax and lateness.
    connect(m_employee, &QComboBox::currentIndexChanged, this, [this] {
        GuardAction(this, [this] {
            // The bonus, tax and lateness typed were the previous person's.
            resetTypedParts();
            employeeFigures();
            workingDays();
            totals();
        });
    });
    for (QComboBox *period : {m_years, m_months}) {
        // A new year or month keeps the typed parts but fetches work days and attendance again,
        // then sales, then totals.
        connect(period, &QComboBox::currentIndexChanged, this, [this] {
            GuardAction(this, [this] {
                workingDays();
                employeeFigures();
                totals();
            });
        });
    }
    connect(m_mode, &QComboBox::currentIndexChanged, this, guarded(&TExpensesEditFrm::modeChanged));
    for (QLineEdit *setting : {m_perPiece, m_rate})
        connect(setting, &QLineEdit::textChanged, this, guarded(&TExpensesEditFrm::totals));
    // Typing into a part redoes only the total through typedPart. Commission and absence are
    // recomputed only by totals.
    for (QLineEdit *part : {m_commission, m_bonus, m_tax, m_lateness, m_absence})
        connect(part, &QLineEdit::textChanged, this,
                [this, part] { GuardAction(this, [this, part] { typedPart(part); }); });
    // A total typed by hand replaces m_totalValue, and checkedPay books that value. The next call
    // to total() overwrites it. Text written by the program is skipped through m_showingFigures.
    connect(m_total, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (!m_showingFigures)
            m_totalValue = TradeFigures::Read(typed);
    });
    connect(m_setDays, &QPushButton::clicked, this, guarded(&TExpensesEditFrm::setWorkDays));

    for (QComboBox *list : {m_years, m_months, m_employee, m_mode})
        ClearSavedOnChange(list);
    for (QLineEdit *box : {m_perPiece, m_rate, m_commission, m_bonus, m_tax, m_lateness, m_absence, m_total,
                           m_payRemark})
        ClearSavedOnChange(box);
}

void TExpensesEditFrm::buildExpensePage()
{
    AddPage(QStringLiteral("其他非营业支出"), QStringLiteral("pageExpense"));
    // The types list comes from a query that leaves out the employee pay code, so wages can be
    // booked only from the pay page.
    AddMoneyEntry({QStringLiteral("支出数据"), QStringLiteral("支出时间："), QStringLiteral("支出类型："),
                   QStringLiteral("支出费用："), QStringLiteral("支出对象"), QStringLiteral("支出对象："),
                   QStringLiteral("支付对象 无"), QStringLiteral("请选择支出类型"),
                   QStringLiteral("您还未输入支出金额"), -1},
                  [this](QComboBox *types) {
                      // Pay is entered on its own page only.
                      CodeLists::FillCodeList(
                          types,
                          m_sysDao->GetCodes(QStringLiteral("PayType"),
                                             QStringLiteral("select * from Codes where code ='PayType' and Id <> %1")
                                                 .arg(MoneyEntry::EmployeePay)),
                          false);
                  });
}

void TExpensesEditFrm::Opened()
{
    const ResetScope resetting(this);
    RefillMoneyEntry();
    CodeLists::FillOperatorList(m_payOperator);
    {
        // Signals from the employee list are blocked while it is rebuilt, so addItem and the final
        // setCurrentIndex run no E, W or T. Those run once below instead.
        const QSignalBlocker quiet(m_employee);
        m_employees = m_employeeDao->GetEmployeeList();
        m_employee->clear();
        for (const EmployeeInfo &e : std::as_const(m_employees))
            m_employee->addItem(e.EmployeeName, e.Id);
        // An empty employee register leaves index -1, which chosenEmployee reports as no employee.
        m_employee->setCurrentIndex(m_employee->count() > 0 ? 0 : -1);
    }
    // Same order as an employee change: typed parts reset, then E, W, T.
    resetTypedParts();
    employeeFigures();
    workingDays();
    totals();
}

double &TExpensesEditFrm::partOf(const QLineEdit *box)
{
    // Matches by box pointer. A box never registered in m_parts reaches Q_UNREACHABLE, so callers
    // pass only the five part boxes.
    for (PayPart &part : m_parts) {
        if (part.box == box)
            return part.value;
    }
    Q_UNREACHABLE();
}

void TExpensesEditFrm::showFigure(QLineEdit *box, const QString &text)
{
    // The flag is raised around setText so the part and total handlers ignore this write. It is
    // lowered before returning, so a change typed right after is read normally.
    m_showingFigures = true;
    box->setText(text);
    box->setCursorPosition(0); // a figure longer than its box shows its leading digits
    m_showingFigures = false;
}

void TExpensesEditFrm::resetTypedParts()
{
    // Commission and absence are not touched here; totals recomputes them.
    for (QLineEdit *box : {m_bonus, m_tax, m_lateness}) {
        partOf(box) = 0;
        showFigure(box, QStringLiteral("0"));
    }
}

void TExpensesEditFrm::typedPart(QLineEdit *box)
{
    // Text written by showFigure already matches the stored number.
    if (m_showingFigures)
        return;
    // The typed text becomes the part's number, then only the total is worked out again.
    partOf(box) = TradeFigures::ReadOrZero(box->text());
    total();
}

int TExpensesEditFrm::chosenEmployee() const
{
    const int i = m_employee->currentIndex();
    // The index is checked against m_employees as well, because callers index m_employees directly
    // with the result.
    return i >= 0 && i < m_employees.size() ? i : -1;
}

int TExpensesEditFrm::chosenMode() const
{
    return ChosenType(m_mode);
}

void TExpensesEditFrm::employeeFigures()
{
    const int year = PeriodLists::ChosenYear(m_years);
    const int month = PeriodLists::ChosenMonth(m_months);
    const int i = chosenEmployee();
    // Base, pieces and sales are zeroed first, so with no employee chosen the boxes show zero
    // instead of the previous person's figures.
    m_base = 0;
    m_pieces = 0;
    m_sellAmount = 0;
    if (i >= 0) {
        m_base = m_employees[i].Salary;
        const EmployeeDao::MonthSales sales =
            m_employeeDao->GetMonthSales(m_sysDao->FindEmployeeSysUser(m_employees[i].Id), year, month);
        m_pieces = sales.PdtCount;
        m_sellAmount = sales.SellAmount;
    }
    m_baseBox->setText(PayFigures::ShowFigure(m_base));
    m_piecesBox->setText(PayFigures::ShowFigure(m_pieces));
    m_sellAmountBox->setText(PayFigures::ShowFigure(m_sellAmount));
}

void TExpensesEditFrm::workingDays()
{
    const int year = PeriodLists::ChosenYear(m_years);
    const int month = PeriodLists::ChosenMonth(m_months);
    m_workDays = m_sysDao->GetWorkDays(year, month);
    // Zero or fewer work days means the month is not set up: the box says so, and the set-days
    // button appears below.
    m_workDaysBox->setText(m_workDays > 0 ? QString::number(m_workDays) : QStringLiteral("未设置"));
    const int i = chosenEmployee();
    const EmployeeDao::MonthAttendance attendance =
        i >= 0 ? m_employeeDao->GetMonthAttendance(m_employees[i].Id, year, month) : EmployeeDao::MonthAttendance{};
    m_daysWorked = attendance.WorkedDays;
    m_workedBox->setText(QString::number(attendance.WorkedDays));
    m_lateBox->setText(QString::number(attendance.LateDays));
    m_earlyBox->setText(QString::number(attendance.EarlyDays));
    m_daysHint->setText(i >= 0 ? PayFigures::DaysWorkedHint(attendance.WorkedDays, attendance.NotWorked) : QString());
    m_daysHint->setToolTip(m_daysHint->text());
    m_setDays->setVisible(m_workDays <= 0);
}

void TExpensesEditFrm::totals()
{
    // Both setting values are read whatever the mode and passed along with the chosen mode.
    const double commission =
        PayFigures::Commission(chosenMode(), TradeFigures::ReadOrZero(m_perPiece->text()),
                               TradeFigures::ReadOrZero(m_rate->text()), m_pieces, m_sellAmount);
    // The page's hint gives the rule base x (work days - days worked) / work days. For example,
    // base 3000 with 22 work days and 20 worked gives about 272.73. More days worked than set
    // makes the deduction negative, which checkedPay accepts.
    const double absence = PayFigures::AbsenceDeduction(m_base, m_workDays, m_daysWorked);
    partOf(m_commission) = commission;
    partOf(m_absence) = absence;
    showFigure(m_commission, PayFigures::ShowFigure(commission));
    showFigure(m_absence, PayFigures::ShowAbsence(absence, m_workDays));
    total();
}

void TExpensesEditFrm::total()
{
    // The page's hint gives base + commission + bonus - absence - lateness - tax. For example,
    // 3000 + 500 + 200 - 272.73 - 50 - 100 = 3277.27.
    m_totalValue = PayFigures::Total(m_base, partOf(m_commission), partOf(m_bonus), partOf(m_tax),
                                     partOf(m_lateness), partOf(m_absence));
    // This replaces any total typed by hand.
    showFigure(m_total, PayFigures::ShowFigure(*m_totalValue));
}

void TExpensesEditFrm::modeChanged()
{
    const int mode = chosenMode();
    // At most one setting box stays editable. A disabled box shows the sky-blue palette and still
    // displays its stored value.
    m_perPiece->setEnabled(mode == PayFigures::ByPieceMode);
    m_rate->setEnabled(mode == PayFigures::BySalesMode);
    totals();
}

void TExpensesEditFrm::setWorkDays()
{
    // Without the settings permission, a warning is shown and nothing is recalculated.
    if (!CommonInfo::GetInstance().HasPermission(kSettingsPermission)) {
        MessageSeam::Current().Warning(this, QStringLiteral("您所在的用户组没有权限使用此功能模块!"));
        return;
    }
    TWorktimeSettingFrm settings(this);
    // Modal. W, E and T run again afterwards whether the dialog was saved or cancelled, since the
    // stored work days may have changed.
    settings.exec();
    workingDays();
    employeeFigures();
    totals();
}

EntryScreenFrm::Booking TExpensesEditFrm::CheckedBooking()
{
    // The pay page has its own checks; any other page goes to the shared CheckedMoney.
    return CurrentPage() == PayPage ? checkedPay() : CheckedMoney();
}

EntryScreenFrm::Booking TExpensesEditFrm::checkedPay()
{
    // An empty total is refused at once. Any other refusal of the total is held back until every
    // part has passed its own check.
    const MoneyEntry::Amount pay = MoneyEntry::CheckAmount(m_totalValue, kTotalCaption, kPayEmpty);
    if (pay.refusal == kPayEmpty)
        return Refused(pay.refusal);
    const int i = chosenEmployee();
    if (i < 0)
        return Refused(QStringLiteral("请选择薪酬支付对象！"));
    for (const PayPart &part : m_parts) {
        // More days worked than set make the absence deduction negative.
        const FigureBounds::Sign sign =
            part.box == m_absence ? FigureBounds::Sign::Any : FigureBounds::Sign::NotNegative;
        if (Refuses(MoneyEntry::CheckPart(part.value, part.box->accessibleName(), sign).refusal))
            return {};
    }
    if (Refuses(pay.refusal))
        return {};
    const QDate date = Date();
    const EmployeeInfo &employee = m_employees[i];
    QList<QPair<QDate, double>> paid;
    for (const EmployeeDao::PaidSalary &p : m_employeeDao->GetMonthPays(employee.Id, date))
        paid.append({p.Date, p.Amount});
    // If this employee already has pays in the month of the pay date, they are listed in a
    // question, and declining books nothing.
    if (!paid.isEmpty() &&
        !MessageSeam::Current().Question(this, PayFigures::RepeatPayQuestion(employee.EmployeeName, date, paid)))
        return {};
    const int employeeId = employee.Id;
    const int operatorId = OperatorId();
    const QString remark = m_payRemark->text();
    // The total is booked negated: a pay total of 3277.27 is saved as -3277.27 of other income.
    const double amount = -pay.value;
    // All values are captured by copy here, so edits made after the checks can't change what the
    // returned booking saves.
    return [=, this] {
        Ledger().SaveOtherIncome(date, MoneyEntry::EmployeePay, amount, -1, -1, employeeId, operatorId, remark);
    };
}
