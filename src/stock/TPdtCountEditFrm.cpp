/*
 * Runs the stock correction dialog. Prepare copies one row of a current-stock grid into the
 * dialog. It keeps the row's exact count and cost beside the rounded texts shown, and presets the
 * style picker from the row's style string. Confirm checks a changed style, then the typed
 * figures, and puts the exact values back for untouched fields. It passes the change to
 * AdjustStock together with the figures read from the grid, so a row changed since then is
 * refused. m_rowId is the dialog's state: -1 means nothing is prepared, and every AdjustStock call
 * that returns resets it to -1.
 */
#include "TPdtCountEditFrm.h"

#include "CataloguePanels.h"
#include "CommonInfo.h"
#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "KeyFilter.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "ResultGrid.h"
#include "StyleTexts.h"
#include "TMyButton1.h"
#include "TQryFrm.h"
#include "TradeFigures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kWidth = 480;
constexpr int kHeader = CataloguePanels::HeaderHeight;
constexpr int kFieldHeight = 24;
constexpr int kLabelWidth = 80;
// This is the same permission number as ProductEntryFrm::PermissionCost.
constexpr int kPermissionCost = 29;

// Columns of the current-stock grid.
constexpr int kColumnCode = 0;
constexpr int kColumnName = 1;
constexpr int kColumnCount = 3;
constexpr int kColumnCost = 4;
constexpr int kColumnId = 8;
constexpr int kColumnStyle = 9;

const QString kStyleInUse = QStringLiteral(
    "同一商品编码并包含此规格型号的商品已经在销售中使用,所以不能对规格进行变更,只能新添加!");
const QString kRowGone = QStringLiteral("此库存记录已被修改,请在刷新后的列表中重新选择!");
const QString kCountCaption = QStringLiteral("库存数量：");
const QString kCostCaption = QStringLiteral("当前成本：");
// The row's value, count × cost, has no field of its own.
const QString kValueCaption = QStringLiteral("库存总成本");
const QString kNoStyle = QStringLiteral("商品规格不能为空,请为每个规格组选择一个规格!");

// An editable figure: ".##", but 0 as "0" so that an untouched zero is not
// taken for an emptied field.
QString editableFigure(double value)
{
    const QString text = FormatFigure(value);
    return text.isEmpty() ? QStringLiteral("0") : text;
}
} // namespace

TPdtCountEditFrm::TPdtCountEditFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtCountEditFrm"));
    setWindowTitle(QStringLiteral("库存修改"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_productFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品基本信息"),
                                                    QRect(10, 10, kWidth, 80), QStringLiteral("pnlProduct"));
    m_product = new TQryFrm(m_productFrame);
    m_product->move(2, kHeader + 2);
    // The panel gets no change callback; the chosen style is read only when Confirm runs.
    m_product->InitQueryPanel({}, this, {}, false, false, false, kWidth - 12);

    m_stockFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("库存信息"),
                                                  QRect(10, 0, kWidth, kHeader + 4 + kFieldHeight + 8),
                                                  QStringLiteral("pnlStock"));
    const int top = kHeader + 4;
    CataloguePanels::FieldLabel(m_stockFrame, kCountCaption, QRect(4, top, kLabelWidth, kFieldHeight));
    m_count = new QLineEdit(m_stockFrame);
    m_count->setObjectName(QStringLiteral("edtCount"));
    m_count->setAccessibleName(kCountCaption);
    m_count->setGeometry(4 + kLabelWidth + 2, top, 120, kFieldHeight);
    // Both figure fields accept only decimal keys, but Confirm still treats a lone "-" or "." as
    // empty.
    InstallKeyFilter(m_count, InputChecks::DecimalKeyFilter);
    m_costLabel = CataloguePanels::FieldLabel(m_stockFrame, kCostCaption,
                                              QRect(230, top, kLabelWidth, kFieldHeight));
    m_cost = new QLineEdit(m_stockFrame);
    m_cost->setObjectName(QStringLiteral("edtCost"));
    m_cost->setAccessibleName(kCostCaption);
    m_cost->setGeometry(230 + kLabelWidth + 2, top, 120, kFieldHeight);
    InstallKeyFilter(m_cost, InputChecks::DecimalKeyFilter);

    // The buttons start at placeholder positions; relayout places them below the stock frame.
    m_confirm = TMyButton1::Create(this, QStringLiteral("确定"), QStringLiteral("btnConfirm"), QRect(0, 0, 90, 30));
    m_cancel = TMyButton1::Create(this, QStringLiteral("取消"), QStringLiteral("btnCancel"), QRect(0, 0, 90, 30));
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Confirm(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    relayout();
}

TPdtCountEditFrm::~TPdtCountEditFrm()
{
    m_product->ClearPanel(true);
}

void TPdtCountEditFrm::relayout()
{
    m_productFrame->resize(kWidth, kHeader + 2 + m_product->height() + 2);
    m_stockFrame->move(10, m_productFrame->y() + m_productFrame->height() + 6);
    const int buttonsTop = m_stockFrame->y() + m_stockFrame->height() + 12;
    // For example, a product frame 100 px tall at y 10 puts the stock frame at 116 and the buttons
    // 12 px below the stock frame. The dialog is then buttonsTop + 42 px tall.
    CataloguePanels::SetPictureGeometry(m_confirm, QRect(kWidth / 2 - 110, buttonsTop, 90, 30));
    CataloguePanels::SetPictureGeometry(m_cancel, QRect(kWidth / 2 + 30, buttonsTop, 90, 30));
    setFixedSize(kWidth + 20, buttonsTop + 30 + 12);
}

void TPdtCountEditFrm::showEvent(QShowEvent *event)
{
    // Permission is checked on every showing, so the cost field follows the current user's rights
    // each time the dialog opens.
    const bool cost = CommonInfo::GetInstance().HasPermission(kPermissionCost);
    m_costLabel->setVisible(cost);
    m_cost->setVisible(cost);
    QDialog::showEvent(event);
}

bool TPdtCountEditFrm::Prepare(ResultGrid *grid)
{
    // A missing grid, no current row or the sum row leaves the dialog untouched and m_rowId
    // unchanged.
    if (!grid || grid->CurrentRow() < 0 || grid->CurrentIsSum())
        return false;
    m_rowId = grid->CurrentValue(kColumnId).toLongLong();
    m_code = grid->CurrentValue(kColumnCode).toString();
    m_oldStyle = grid->CurrentValue(kColumnStyle).toString();
    m_exactCount = grid->CurrentValue(kColumnCount).toDouble();
    m_exactCost = grid->CurrentValue(kColumnCost).toDouble();
    // The shown texts are kept, so Confirm can tell whether the user changed a field.
    m_shownCount = editableFigure(m_exactCount);
    m_shownCost = editableFigure(m_exactCost);
    m_count->setText(m_shownCount);
    m_cost->setText(m_shownCost);

    // The product record is built from the grid row and the product's style list instead of being
    // read whole.
    PdtDefineInfo record;
    record.PdtCode = m_code;
    record.Pdt_Name = grid->CurrentValue(kColumnName).toString();
    record.Pdt_FullName = record.Pdt_Name;
    record.SortFlg = false;
    record.Styles = m_styleDao.StylesOfProduct(m_code);

    // A part whose value is not a number (a "%" left by a group without a
    // value) presets no value for its group.
    QList<int> groupIds;
    QList<int> valueIds;
    // The style string is read leniently. If it cannot be parsed at all, value_or gives no parts
    // and no group is preset.
    const QList<StyleTexts::StylePart> parts =
        StyleTexts::StyleParts(m_oldStyle, StyleTexts::PartReading::Lenient).value_or(QList<StyleTexts::StylePart>());
    for (const StyleTexts::StylePart &part : parts) {
        groupIds << part.GroupId;
        valueIds << part.ValueId;
    }
    m_product->SetProduct(record, false, groupIds, valueIds, int(groupIds.size()));
    // The layout is redone because SetProduct can change the panel's height.
    relayout();
    return true;
}

bool TPdtCountEditFrm::Open(ResultGrid *grid)
{
    if (!Prepare(grid))
        return false;
    return exec() == QDialog::Accepted;
}

bool TPdtCountEditFrm::refuse(const QString &text)
{
    MessageSeam::Current().Warning(this, text);
    return false;
}

bool TPdtCountEditFrm::Confirm()
{
    // Without a prepared row, or after an earlier attempt reset m_rowId, nothing is written.
    if (m_rowId < 0)
        return false;
    const QString newStyle = m_product->ChosenStyleString();
    const QString newName = m_product->ChosenStyleName();
    // The style checks run only when the style string changed, so a row whose style is incomplete
    // can still get new figures.
    if (newStyle != m_oldStyle) {
        if (!StyleTexts::AllChosen(m_product->Selection()))
            return refuse(kNoStyle);
        // Moving onto another stock row of the product would leave two rows
        // for one style string.
        if (m_tradeDao.HasTradeRecords(m_code, newStyle) || m_stockDao.ReadStock(m_code, newStyle).Id >= 0)
            return refuse(kStyleInUse);
    }
    // A lone "-" or "." is as good as nothing.
    using FigureBounds::Sign;
    std::optional<double> count = TradeFigures::Read(m_count->text());
    if (!count)
        return refuse(QStringLiteral("库存数量不能为空!"));
    // Unlike a stock movement, zero is accepted here for both the quantity and the cost.
    if (const QString refusal = FigureBounds::TypedRefusal(kCountCaption, *count, Sign::NotNegative);
        !refusal.isEmpty())
        return refuse(refusal);
    std::optional<double> cost = TradeFigures::Read(m_cost->text());
    if (!cost)
        return refuse(QStringLiteral("成本不能为空!"));
    if (const QString refusal = FigureBounds::TypedRefusal(kCostCaption, *cost, Sign::NotNegative);
        !refusal.isEmpty())
        return refuse(refusal);
    // The fields show the row rounded to the cent; untouched, they keep its exact figures.
    if (m_count->text() == m_shownCount)
        count = m_exactCount;
    // For example, a row cost of 3.14159 shown as "3.14" and left unchanged writes 3.14159, while
    // typing "3.15" writes 3.15.
    if (m_cost->text() == m_shownCost)
        cost = m_exactCost;

    // The total is checked on the figures that will actually be written.
    if (const QString refusal = FigureBounds::TotalRefusal(kValueCaption, *count * *cost); !refusal.isEmpty())
        return refuse(refusal);

    // The figures the dialog was prepared from are passed as the row the ledger expects to find.
    const PdtStockDao::Stock read{m_rowId, m_exactCount, m_exactCost};
    if (!m_stockDao.AdjustStock(m_rowId, m_code, newStyle, newName, *count, *cost, m_product->GroupIds(),
                                m_product->ChosenValueIdNumbers(), QDate::currentDate(), read)) {
        // Changed from another computer since the list was read: the caller lists it anew.
        m_rowId = -1;
        // The warning is shown first; the rejected dialog then makes Open return false.
        refuse(kRowGone);
        reject();
        return false;
    }
    // The row id is cleared before the message, so a second Confirm on this dialog writes nothing.
    m_rowId = -1;
    MessageSeam::Current().Information(this, QStringLiteral("修改成功!"));
    accept();
    return true;
}
