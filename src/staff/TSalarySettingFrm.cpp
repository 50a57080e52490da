/*
 * A fixed-size dialog for the commission mode, the sales-amount rate and the per-piece amount. The
 * constructor places controls at absolute positions, fills the modes from the SalaryAddType code
 * list and loads the stored values. Changing the mode re-enables the matching box through
 * enableForMode. Save checks the rate and then the amount, stops at the first refusal with focus
 * on that box, and otherwise writes the mode id and both numbers together.
 */
#include "TSalarySettingFrm.h"

#include "CodeLists.h"
#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "FollowMinimise.h"
#include "InputChecks.h"
#include "KeyFilter.h"
#include "MessageSeam.h"
#include "PanelPieces.h"
#include "SalesCommission.h"
#include "SqlValue.h"
#include "SysDao.h"
#include "TMyButton1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cmath>
#include <optional>

namespace {
// Labels start at x 10 and are 220 wide and fields start at x 235, leaving a 5-pixel gap; rows
// begin at y 52 and are 36 apart.
constexpr int kWidth = 460;
constexpr int kLabelLeft = 10;
constexpr int kLabelWidth = 220;
constexpr int kFieldLeft = 235;
constexpr int kFieldWidth = 170;
constexpr int kFirstRow = 52;
constexpr int kRowPitch = 36;

// The number a box holds; nothing for any other text.
std::optional<double> number(const QString &text)
{
    bool ok = false;
    // The C locale is used whatever the system locale, so "12.5" parses and "12,5" does not;
    // infinities and NaN also count as not a number.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

TSalarySettingFrm::TSalarySettingFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSalarySettingFrm"));
    setWindowTitle(QStringLiteral("客服提成设置"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    PanelPieces::TitlePanel(this, QStringLiteral("客服提成设置"), QRect(0, 0, kWidth, 34), QStringLiteral("pnlTitle"));

    int top = kFirstRow;
    PanelPieces::FieldLabel(this, QStringLiteral("员工工资提成方式："), QRect(kLabelLeft, top, kLabelWidth, 26));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cmbSalaryAddType"));
    m_mode->setAccessibleName(QStringLiteral("员工工资提成方式："));
    m_mode->setGeometry(kFieldLeft, top, kFieldWidth, 26);

    // top is captured by reference, so each call moves down one row: the rate row lands at 88 and
    // the amount row at 124.
    const auto numberRow = [this, &top](const QString &caption, const QString &unit, const char *name) {
        top += kRowPitch;
        PanelPieces::FieldLabel(this, caption, QRect(kLabelLeft, top, kLabelWidth, 26));
        // The box shows "1" until Load replaces it, and keeps "1" if loading fails.
        auto *edit = new QLineEdit(QStringLiteral("1"), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(caption);
        edit->setGeometry(kFieldLeft, top, kFieldWidth, 26);
        InstallKeyFilter(edit, InputChecks::DecimalKeyFilter);
        auto *unitLabel = new QLabel(unit, this);
        unitLabel->setGeometry(kFieldLeft + kFieldWidth + 6, top, 30, 26);
        return edit;
    };
    m_rate = numberRow(QStringLiteral("员工工资按销售额提成比率："), QStringLiteral("%"), "edtSalaryAddRate");
    m_amount = numberRow(QStringLiteral("员工工资按件提成金额："), QStringLiteral("元"), "edtSalaryAddAmount");

    // From 124 the button sits at 168, and the dialog is 168 + 32 + 14 = 214 high.
    top += kRowPitch + 8;
    QPushButton *ok = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnOk"),
                                         QRect((kWidth - 100) / 2, top, 100, 32));
    setFixedSize(kWidth, top + 32 + 14);

    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { enableForMode(); });
    connect(ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });

    GuardAction(this, [this] {
        CodeLists::FillCodeList(m_mode, QStringLiteral("SalaryAddType"), false);
        Load();
    });
    // Runs again outside the guarded block, so the boxes match the mode even when loading failed.
    enableForMode();
}

void TSalarySettingFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void TSalarySettingFrm::Load()
{
    EmployeeSettingInfo info;
    SysDao().LoadSalarySettings(info);
    // The first mode is the fallback when no entry's Id matches the stored SalaryAddType; if
    // several match, the last one wins.
    m_mode->setCurrentIndex(m_mode->count() > 0 ? 0 : -1);
    for (int i = 0; i < m_mode->count(); ++i) {
        if (m_mode->itemData(i).value<CodeInfo>().Id == info.SalaryAddType)
            m_mode->setCurrentIndex(i);
    }
    m_rate->setText(SqlText::Number(info.SalaryAddRate));
    m_amount->setText(SqlText::Number(info.SalaryAddAmount));
    enableForMode();
}

void TSalarySettingFrm::enableForMode()
{
    const std::optional<CodeInfo> mode = CodeLists::SelectedCode(m_mode);
    const QString shortName = mode ? mode->ShortName : QString();
    m_rate->setEnabled(shortName == SalesCommission::BySellAmount);
    m_amount->setEnabled(shortName == SalesCommission::ByPdtCount);
}

bool TSalarySettingFrm::Save()
{
    MessageSeam &seam = MessageSeam::Current();
    EmployeeSettingInfo info;
    const std::optional<CodeInfo> mode = CodeLists::SelectedCode(m_mode);
    // With no mode selected, 0 is stored as the mode id.
    info.SalaryAddType = mode ? mode->Id : 0;
    for (QLineEdit *box : {m_rate, m_amount}) {
        // Named after its field: a rate or an amount that is empty, not a
        // number, negative or absurdly large is refused and nothing is stored.
        const QString name = FigureBounds::FieldName(box->accessibleName());
        const std::optional<double> value = number(box->text());
        QString refusal;
        // The empty check comes first, so a box holding only spaces gets the 不能为空 message rather
        // than the not-a-number one.
        if (box->text().trimmed().isEmpty())
            refusal = name + QStringLiteral("不能为空!");
        else if (!value)
            refusal = name + QStringLiteral("不是有效的数字,请重新输入!");
        else
            refusal = FigureBounds::TypedRefusal(box->accessibleName(), *value, FigureBounds::Sign::NotNegative);
        if (!refusal.isEmpty()) {
            seam.Warning(this, refusal);
            box->setFocus();
            return false;
        }
        (box == m_rate ? info.SalaryAddRate : info.SalaryAddAmount) = *value;
    }
    // Nothing is written until both boxes pass, so a refused amount also leaves the stored rate
    // unchanged.
    SysDao().SaveSalarySettings(info);
    seam.Information(this, QStringLiteral("保存成功!"));
    return true;
}
