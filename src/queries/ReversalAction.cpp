/*
 * Takes back a saved entry from a record query. Run turns the grid's current row into an entry and
 * checks the user's permission and a preview dated today, then drives TReversalDlg through the
 * replaceable Runner. The dialog rebuilds its preview from PdtStockDao whenever the date changes.
 * On 确定 it checks the reason, asks when stock would go below zero, books the reversal under the
 * lock and stores its Id. Run reruns the query only when the dialog was accepted with a positive
 * Id.
 */
#include "ReversalAction.h"

#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "LoginInfo.h"
#include "LockedPeriodBooking.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PdtStockDao.h"
#include "PictureToolbar.h"
#include "ResultGrid.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The logged-in user's Id is passed to Reverse as the booking user, or -1 when no login is
// recorded.
int currentUser()
{
    const LoginInfo *login = CommonInfo::GetInstance().GetLoginInfo();
    return login ? login->UserId : -1;
}

// Counts use up to 15 significant digits with no trailing zeros, so 3 prints as 3 and 2.5 as 2.5.
QString count(double v)
{
    return QString::number(v, 'g', 15);
}

// The preview as the dialog shows it, one figure a line.
QString previewText(const PdtStockDao::ReversalPreview &p)
{
    if (!p.CanReverse())
        return p.refusal;
    QStringList lines;
    // A stock entry shows the product, quantities, average cost and month value change. Its name
    // falls back to the code alone when the product name is empty.
    if (p.movesStock) {
        const QString name = p.productName.isEmpty() ? p.code : QStringLiteral("%1 %2").arg(p.code, p.productName);
        lines << QStringLiteral("原记录：%1  %2%3  %4 件")
                     .arg(p.entryDate.toString(QStringLiteral("yyyy-MM-dd")), name,
                          p.styleName.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(p.styleName),
                          count(p.entryCount))
              << QStringLiteral("库存数量：%1 → %2").arg(count(p.countBefore), count(p.countAfter))
              << QStringLiteral("平均成本：%1 → %2").arg(FormatStatement(p.priceBefore), FormatStatement(p.priceAfter))
              << QStringLiteral("本月库存金额变化：%1").arg(FormatStatement(p.monthValueChange));
    } else {
        // A money entry is named as its records list it: kind, amount, whom
        // it concerns and the remark.
        lines << QStringLiteral("原记录：%1  %2  %3 %4")
                     .arg(p.entryDate.toString(QStringLiteral("yyyy-MM-dd")), p.kindName,
                          p.amount < 0 ? QStringLiteral("支出") : QStringLiteral("收入"),
                          FormatStatement(std::abs(p.amount)));
        if (!p.counterpartTitle.isEmpty())
            lines << QStringLiteral("%1：%2").arg(p.counterpartTitle, p.counterpartName);
    }
    // The remark belongs to the entry, right under its line.
    if (!p.remark.isEmpty())
        lines.insert(p.movesStock ? 1 : lines.size(), QStringLiteral("备注：%1").arg(p.remark));
    // The party balance line follows when a party is involved. A money entry without a party says
    // instead that it touches neither stock nor balance, while a stock entry without a party adds
    // nothing here.
    if (p.hasParty)
        lines << QStringLiteral("%1往来余额：%2 → %3")
                     .arg(p.partyName.isEmpty() ? QString() : p.partyName + QStringLiteral(" "),
                          FormatStatement(p.balanceBefore), FormatStatement(p.balanceAfter));
    else if (!p.movesStock)
        lines << QStringLiteral("这笔记录不涉及库存和往来余额。");
    if (p.stockShort)
        lines << QStringLiteral("注意：冲销后库存将小于0，确定时会再询问。");
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// By default Run shows the dialog modally through exec(); replacing Runner changes how every
// reversal dialog is driven.
std::function<int(TReversalDlg &)> TReversalDlg::Runner = [](TReversalDlg &d) { return d.exec(); };

TReversalDlg::TReversalDlg(EntryKind kind, qint64 id, const QDate &entryDate, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_id(id)
{
    setObjectName(QStringLiteral("TReversalDlg"));
    setWindowTitle(QStringLiteral("冲销"));
    auto *form = new QFormLayout;
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setMinimumWidth(320);
    m_preview->setWordWrap(true);
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtpReversal"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    const QDate today = QDate::currentDate();
    // qMin and qMax keep the range valid even if the entry's date lies after today; today is the
    // initial date.
    m_date->setDateRange(qMin(entryDate, today), qMax(entryDate, today));
    m_date->setDate(today);
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("edtReason"));
    form->addRow(QStringLiteral("冲销后:"), m_preview);
    form->addRow(QStringLiteral("冲销日期:"), m_date);
    form->addRow(QStringLiteral("冲销原因:"), m_reason);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Every date change rebuilds the preview for the new date under GuardAction, and the
    // constructor shows the first preview the same way once all widgets exist.
    connect(m_date, &QDateEdit::dateChanged, this, [this] { GuardAction(this, [this] { showPreview(); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardAction(this, [this] { showPreview(); });
}

void TReversalDlg::showPreview()
{
    // A new PdtStockDao is used on each call, so the text follows the current data and the chosen
    // date.
    m_preview->setText(previewText(PdtStockDao().PreviewReversal(m_kind, m_id, m_date->date())));
}

void TReversalDlg::confirm()
{
    if (m_reason->text().trimmed().isEmpty()) {
        MessageSeam::Current().Warning(this, QStringLiteral("请填写冲销原因。"));
        m_reason->setFocus();
        return;
    }
    // Taking stock below zero is asked as for a sale of more than the stock.
    const PdtStockDao::ReversalPreview preview = PdtStockDao().PreviewReversal(m_kind, m_id, m_date->date());
    // A preview that is refused skips the question and goes straight to Reverse.
    const bool belowZero = preview.CanReverse() && preview.stockShort;
    if (belowZero
        && !MessageSeam::Current().Question(this, FigureBounds::StockShortQuestion(preview.countBefore)))
        return;
    QString refusal;
    qint64 id = -1;
    // When BookConfirmingLock returns false, nothing more happens here and the dialog stays open.
    // belowZero passes on the user's yes to the stock question.
    if (!BookConfirmingLock(this, [&] {
            id = PdtStockDao().Reverse(m_kind, m_id, m_date->date(), m_reason->text(), currentUser(), &refusal,
                                       belowZero);
        }))
        return;
    // A negative Id means Reverse refused: the refusal is shown and the preview refreshed, and the
    // dialog stays open for another date or reason.
    if (id < 0) {
        MessageSeam::Current().Warning(this, refusal);
        showPreview();
        return;
    }
    // The Id is stored before accept so that Run finds a positive ReversalId once Runner returns.
    m_reversalId = id;
    accept();
}

namespace ReversalAction {

QAbstractButton *AddPicture(PictureToolbar *toolbar, QWidget *window, ResultGrid *grid, EntryOfRow entryOfRow,
                            std::function<void()> query)
{
    QAbstractButton *picture = toolbar->AddPicture(PictureToolbar::Art::Clear, QStringLiteral("冲销"),
                                                   QStringLiteral("tbReverse"));
    // The lambda holds its own copies of entryOfRow and query. The grid is captured as a pointer
    // and is dereferenced on each click.
    QObject::connect(picture, &QAbstractButton::clicked, window, [window, grid, entryOfRow, query] {
        GuardAction(window, [&] { Run(window, *grid, entryOfRow, query); });
    });
    return picture;
}

void Run(QWidget *window, const ResultGrid &grid, const EntryOfRow &entryOfRow, const std::function<void()> &query)
{
    // The checks go in order: no current entry, then missing permission, then a preview dated
    // today that is refused. The dialog is built only after all three pass.
    const std::optional<ReversibleEntry> entry = entryOfRow(grid);
    if (!entry) {
        MessageSeam::Current().Information(window, QStringLiteral("请先选中要冲销的记录。"));
        return;
    }
    if (!CommonInfo::GetInstance().HasPermission(entry->permission)) {
        MessageSeam::Current().Warning(window, QStringLiteral("您没有录入这类记录的权限，不能冲销它。"));
        return;
    }
    const PdtStockDao::ReversalPreview preview =
        PdtStockDao().PreviewReversal(entry->kind, entry->id, QDate::currentDate());
    if (!preview.CanReverse()) {
        MessageSeam::Current().Warning(window, preview.refusal);
        return;
    }
    TReversalDlg dialog(entry->kind, entry->id, preview.entryDate, window);
    // The query reruns only when the dialog was accepted and also holds a positive ReversalId.
    if (TReversalDlg::Runner(dialog) == QDialog::Accepted && dialog.ReversalId() > 0) {
        query();
        MessageSeam::Current().Information(
            window, QStringLiteral("冲销成功！原记录已标为“已冲销”，冲销单已记账。请再按正确的数据录入一张新的单据。"));
    }
}

EntryOfRow RecordsOf(EntryKind kind, int permission, const QString &idColumn)
{
    return [kind, permission, idColumn](const ResultGrid &grid) -> std::optional<ReversibleEntry> {
        // No current row or a sum row gives no entry. A missing or non-positive Id also gives
        // none, so a row with Id 0 cannot be reversed.
        if (grid.CurrentRow() < 0 || grid.CurrentIsSum())
            return std::nullopt;
        const QVariant id = grid.CurrentValue(idColumn);
        if (!id.isValid() || id.toLongLong() <= 0)
            return std::nullopt;
        return ReversibleEntry{kind, id.toLongLong(), permission};
    };
}

EntryOfRow RecordsByKind(const QString &kindColumn, std::function<std::optional<EntryKind>(int kind)> kindOf,
                         const QString &idColumn)
{
    return [kindColumn, kindOf, idColumn](const ResultGrid &grid) -> std::optional<ReversibleEntry> {
        if (grid.CurrentRow() < 0 || grid.CurrentIsSum())
            return std::nullopt;
        const QVariant id = grid.CurrentValue(idColumn);
        const QVariant kind = grid.CurrentValue(kindColumn);
        if (!id.isValid() || id.toLongLong() <= 0 || !kind.isValid())
            return std::nullopt;
        // kindOf decides which kinds this screen can take back, and a value it does not map gives
        // no entry. The permission comes from BookingPermission of the mapped kind.
        const std::optional<EntryKind> entry = kindOf(kind.toInt());
        if (!entry)
            return std::nullopt;
        return ReversibleEntry{*entry, id.toLongLong(), BookingPermission(*entry)};
    };
}

// Maps each kind to the flag Run checks: sales and client returns 2, purchases and supplier
// returns 6, losses 12, stock changes 13 and money 15. A value outside the enum also gets 15.
int BookingPermission(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Sale:
    case EntryKind::ClientReturn:
        return 2;
    case EntryKind::Purchase:
    case EntryKind::SupplierReturn:
        return 6;
    case EntryKind::Loss:
        return 12;
    case EntryKind::StockChange:
        return 13;
    case EntryKind::Money:
        return 15;
    }
    return 15;
}

} // namespace ReversalAction
