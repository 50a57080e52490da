/*
 * Builds the product, style, period and summary panel by hand. The constructor creates every fixed
 * child once. InitQueryPanel stores the host's callbacks and flags, resets the dates to the
 * clock's day with "今天" checked and places the rows. SetProduct rebuilds one label and drop-down
 * per style group of the record, reading values through a PdtStyleDao, and placePicker stacks the
 * style, period and summary rows below the product box and resizes the panel to their total
 * height. Every change of dates, quick range or style value ends in refreshSummary. A quick-range
 * click sets the dates with signals blocked, while a hand edit that departs from the checked
 * range's dates checks "自定义".
 */
#include "TQryFrm.h"

#include "PartyListDao.h"
#include "PdtStyleDao.h"
#include "QuerySummary.h"
#include "StyleTexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Pixel metrics shared by placeRows and placePicker: a field 22 high sits inside a row 24 high,
// and rows stack with a gap of 2.
constexpr int kFieldHeight = 22;
constexpr int kRowHeight = 24;
constexpr int kRowGap = 2;
constexpr int kBoxWidth = 150;
constexpr int kGap = 5;           // between a style label and its drop-down
constexpr int kListWidth = 90;    // a style drop-down
constexpr int kMinLabelWidth = 50;
constexpr int kButtonWidth = 80;

// Captions and object names are paired by index, and index i is cast to QuickRanges::PanelRange,
// so their order must follow that enum; m_ranges[int(range)] relies on it.
const char *const kRangeCaptions[] = {"自定义", "今天", "最近3天", "最近1周", "最近10天", "最近一月"};
const char *const kRangeNames[] = {"rbCustom", "rbToday", "rb3Days", "rbWeek", "rb10Days", "rbMonth"};

// Adds 6 pixels to the measured advance so a label sized to its text does not clip it; a text 40
// wide gets a width of 46.
int textWidth(const QWidget *w, const QString &text)
{
    return w->fontMetrics().horizontalAdvance(text) + 6;
}

// Vertical centring is always ORed in, so callers pick only the horizontal alignment.
QLabel *label(QWidget *parent, const QString &text, const QString &name, Qt::Alignment align = Qt::AlignRight)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

QLineEdit *readOnlyBox(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setReadOnly(true);
    return e;
}

QDateEdit *dateBox(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setAccessibleName(accessible);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// An invalid colour (the default QColor()) leaves the row's palette untouched; autoFillBackground
// is needed or the Window colour would not be painted behind the row.
void colourRow(QWidget *row, const QColor &colour)
{
    if (!colour.isValid())
        return;
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, colour);
    row->setPalette(pal);
}
} // namespace

// m_today starts as the real date; SetClock may replace it before InitQueryPanel reads it.
TQryFrm::TQryFrm(QWidget *parent) : QFrame(parent), m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("TQryFrm"));

    m_productBox = new QFrame(this);
    m_productBox->setObjectName(QStringLiteral("pnlProductBox"));
    m_nameLabel = label(m_productBox, QStringLiteral("商品名称："), QStringLiteral("lblPdtName"));
    m_name = readOnlyBox(m_productBox, QStringLiteral("edtPdtName"), QStringLiteral("商品名称"));
    m_codeLabel = label(m_productBox, QStringLiteral("商品编码："), QStringLiteral("lblPdtCode"));
    m_code = readOnlyBox(m_productBox, QStringLiteral("edtPdtCode"), QStringLiteral("商品编码"));

    m_styleRow = new QFrame(this);
    m_styleRow->setObjectName(QStringLiteral("pnlStyleRow"));
    m_styleLabel = label(m_styleRow, QStringLiteral("规格列表："), QStringLiteral("lblStyleRow"));

    m_periodRow = new QFrame(this);
    m_periodRow->setObjectName(QStringLiteral("pnlPeriod"));
    m_beginLabel = label(m_periodRow, QStringLiteral("时间起始段:"), QStringLiteral("lblBegin"));
    m_begin = dateBox(m_periodRow, QStringLiteral("dtBegin"), QStringLiteral("开始日期"));
    m_endLabel = label(m_periodRow, QStringLiteral("时间结束段:"), QStringLiteral("lblEnd"));
    m_end = dateBox(m_periodRow, QStringLiteral("dtEnd"), QStringLiteral("结束日期"));
    // Six buttons, one per entry of both arrays; m_ranges keeps them in enum order.
    for (int i = 0; i < 6; ++i) {
        auto *rb = new QRadioButton(QString::fromUtf8(kRangeCaptions[i]), m_periodRow);
        rb->setObjectName(QString::fromLatin1(kRangeNames[i]));
        const auto range = QuickRanges::PanelRange(i);
        // `range` is captured by value, so each button calls quickRange with its own range.
        connect(rb, &QRadioButton::clicked, this, [this, range] { quickRange(range); });
        m_ranges << rb;
    }
    m_chooserLabel = label(m_periodRow, QStringLiteral("客户:"), QStringLiteral("lblChooser"));
    m_chooser = new QComboBox(m_periodRow);
    m_chooser->setObjectName(QStringLiteral("cmbChooser"));
    // Any date change that is not blocked goes through followDates, which may switch the quick
    // range to "自定义" and always refreshes the summary.
    connect(m_begin, &QDateEdit::dateChanged, this, [this] { followDates(); });
    connect(m_end, &QDateEdit::dateChanged, this, [this] { followDates(); });

    m_summaryRow = new QFrame(this);
    m_summaryRow->setObjectName(QStringLiteral("pnlSummary"));
    m_summaryLabel = label(m_summaryRow, QStringLiteral("查询范围："), QStringLiteral("lblSummary"));
    m_summary = readOnlyBox(m_summaryRow, QStringLiteral("edtSummary"), QStringLiteral("查询范围"));
    m_query = new QPushButton(QStringLiteral("查询"), m_summaryRow);
    m_query->setObjectName(QStringLiteral("btnQuery"));
    m_query->setAccessibleName(QStringLiteral("查询"));
    // Before InitQueryPanel m_queryAction is empty, so a click does nothing.
    connect(m_query, &QPushButton::clicked, this, [this] {
        if (m_queryAction)
            m_queryAction();
    });
}

TQryFrm::~TQryFrm() = default;

void TQryFrm::InitQueryPanel(std::function<void()> queryAction, QWidget *host,
                             std::function<void(int)> styleChanged, bool showPeriod, bool showSummary,
                             bool twoLineProduct, int width, const QColor &colour, bool clientChooser,
                             bool supplierChooser)
{
    // Only the product texts are cleared here; existing style groups stay until SetProduct or
    // ClearPanel.
    m_name->clear();
    m_code->clear();
    m_queryAction = std::move(queryAction);
    m_host = host;
    m_styleChanged = std::move(styleChanged);
    m_showPeriod = showPeriod;
    m_showSummary = showSummary;
    m_twoLine = twoLineProduct;
    m_clients = clientChooser;
    // When both choosers are asked for, clients win, so at most one chooser list is ever active.
    m_suppliers = supplierChooser && !clientChooser;
    // Default width by rows shown: with the period 793 whatever showSummary is, with only the
    // summary 574, with neither 465.
    if (width != -1)
        m_width = width;
    else
        m_width = showPeriod ? 793 : showSummary ? 574 : 465;
    for (QWidget *row : {static_cast<QWidget *>(m_productBox), static_cast<QWidget *>(m_styleRow),
                         static_cast<QWidget *>(m_periodRow), static_cast<QWidget *>(m_summaryRow)})
        colourRow(row, colour);

    m_periodRow->setVisible(showPeriod);
    m_summaryRow->setVisible(showSummary);
    const bool chooser = m_clients || m_suppliers;
    m_chooserLabel->setVisible(chooser);
    m_chooser->setVisible(chooser);
    // The label texts are set before placeRows, which measures them to place the following boxes.
    m_beginLabel->setText(chooser ? QStringLiteral("时间段:") : QStringLiteral("时间起始段:"));
    m_endLabel->setText(chooser ? QStringLiteral("至") : QStringLiteral("时间结束段:"));
    m_chooserLabel->setText(m_clients ? QStringLiteral("客户:") : QStringLiteral("供应商:"));
    // ReloadChooser reads the party list from the database and may throw to the host.
    if (chooser)
        ReloadChooser();

    {
        // Blocked so that followDates does not compare these dates with whatever range was checked
        // before and flip it to "自定义".
        const QSignalBlocker b1(m_begin);
        const QSignalBlocker b2(m_end);
        m_begin->setDate(m_today());
        m_end->setDate(m_today());
    }
    // setChecked does not emit clicked, so quickRange is called explicitly to set the dates of
    // "今天" and refresh the summary.
    m_ranges[int(QuickRanges::PanelRange::Today)]->setChecked(true);
    quickRange(QuickRanges::PanelRange::Today);
    // placeRows ends in placePicker, which stacks the rows and resizes the panel.
    placeRows();
    refreshSummary();
}

void TQryFrm::placeRows()
{
    // Product box: one line, or name over code when the panel is narrow.
    const int labelWidth = qMax(72, textWidth(this, m_nameLabel->text()));
    // In two-line mode the product box is 230 wide whatever m_width is.
    const int boxWidth = m_twoLine ? 230 : m_width;
    m_nameLabel->setGeometry(2, 1, labelWidth, kFieldHeight);
    m_name->setGeometry(labelWidth + 4, 1, kBoxWidth, kFieldHeight);
    if (m_twoLine) {
        m_codeLabel->setGeometry(2, 1 + kRowHeight, labelWidth, kFieldHeight);
        m_code->setGeometry(labelWidth + 4, 1 + kRowHeight, kBoxWidth, kFieldHeight);
        m_productBox->setGeometry(0, 0, boxWidth, 2 * kRowHeight);
    } else {
        // The code pair follows the name box; with labelWidth 72, x is 72+4+150+8 = 234 and the
        // code box starts at 308 and ends at 458.
        const int x = labelWidth + 4 + kBoxWidth + 8;
        m_codeLabel->setGeometry(x, 1, labelWidth, kFieldHeight);
        m_code->setGeometry(x + labelWidth + 2, 1, kBoxWidth, kFieldHeight);
        m_productBox->setGeometry(0, 0, boxWidth, kRowHeight);
    }
    m_styleLabel->setGeometry(2, 1, labelWidth, kFieldHeight);

    // Period row: the chooser first, then the dates and the quick ranges,
    // wrapping to a second line when the row is too narrow for them.
    int x = 2;
    const bool chooser = m_clients || m_suppliers;
    // With a chooser, the dates shift right by its label, a 130-wide drop-down and an 8-pixel gap.
    if (chooser) {
        const int w = textWidth(this, m_chooserLabel->text());
        m_chooserLabel->setGeometry(x, 1, w, kFieldHeight);
        m_chooser->setGeometry(x + w + 2, 1, 130, kFieldHeight);
        x += w + 2 + 130 + 8;
    }
    const int dateWidth = 100;
    int w = textWidth(this, m_beginLabel->text());
    m_beginLabel->setGeometry(x, 1, w, kFieldHeight);
    m_begin->setGeometry(x + w + 2, 1, dateWidth, kFieldHeight);
    x += w + 2 + dateWidth + 4;
    w = textWidth(this, m_endLabel->text());
    m_endLabel->setGeometry(x, 1, w, kFieldHeight);
    m_end->setGeometry(x + w + 2, 1, dateWidth, kFieldHeight);
    x += w + 2 + dateWidth + 8;
    int top = 1;
    for (QRadioButton *rb : m_ranges) {
        const int rw = rb->sizeHint().width();
        // A button that would end past m_width-2 starts a new line at x 8, 24 lower; one line
        // makes the row 24 high, two make it 48.
        if (x + rw > m_width - 2) {
            x = 8;
            top += kRowHeight;
        }
        rb->setGeometry(x, top, rw, kFieldHeight);
        x += rw + 4;
    }
    m_periodRow->resize(m_width, top + kRowHeight - 1);

    // The summary box fills the width left beside the label and the 80-wide button; with m_width
    // 995 and labelWidth 72 it is 823 wide and the button spans 905 to 985.
    const int summaryWidth = m_width - 172;
    m_summaryLabel->setGeometry(2, 1, labelWidth, kFieldHeight);
    m_summary->setGeometry(labelWidth + 4, 1, summaryWidth, kFieldHeight);
    m_query->setGeometry(labelWidth + 4 + summaryWidth + 6, 0, kButtonWidth, kRowHeight);
    m_summaryRow->resize(m_width, kRowHeight);
    // Called last because it stacks the rows by the heights just set.
    placePicker();
}

// Lays the style groups out as equal cells of label column plus drop-down, wrapping to a new line
// when a cell would end past the row, then stacks the visible rows and sizes the panel.
void TQryFrm::placePicker()
{
    const int rowWidth = m_twoLine ? 230 : m_width;
    const int startX = m_styleLabel->geometry().right() + 2;
    int labelColumn = kMinLabelWidth;
    // Every cell uses the widest style label text, at least 50, so the drop-downs align in
    // columns.
    for (const Group &g : m_groups)
        labelColumn = qMax(labelColumn, textWidth(this, g.label->text()));
    int x = startX;
    int top = 1;
    for (const Group &g : m_groups) {
        // The first cell of a line never wraps. With rowWidth 230, startX 75 and labelColumn 50 a
        // cell is 150 wide, so the second cell (x 225) ends at 375 and wraps: in two-line mode
        // each group gets its own line.
        if (x != startX && rowWidth < 2 * kGap + x + labelColumn + kListWidth) {
            x = startX;
            top += kFieldHeight + 1;
        }
        g.list->setGeometry(x + kGap + labelColumn, top, kListWidth, kFieldHeight);
        g.label->setGeometry(x, top, labelColumn, kFieldHeight);
        g.label->show();
        g.list->show();
        x += 2 * kGap + labelColumn + kListWidth;
    }
    // The height is top+1+22+2: 26 for one line (also when there are no groups), plus 23 per
    // further line.
    m_styleRow->setGeometry(0, m_productBox->height() + kRowGap, rowWidth, top + 1 + kFieldHeight + 2);

    // geometry().bottom() is y+height-1, hence the +1 to get the next free y.
    int bottom = m_styleRow->geometry().bottom() + 1;
    if (m_showPeriod) {
        m_periodRow->move(0, bottom + kRowGap);
        bottom = m_periodRow->geometry().bottom() + 1;
    }
    if (m_showSummary) {
        m_summaryRow->move(0, bottom + kRowGap);
        bottom = m_summaryRow->geometry().bottom() + 1;
    }
    // With only the summary row the panel is m_width wide; otherwise the wider of m_width and the
    // product box plus 5, e.g. 995 gives 1000.
    const int panelWidth = (m_showSummary && !m_showPeriod) ? m_width : qMax(m_width, m_productBox->width()) + 5;
    // A two-line product with neither period nor summary makes a fixed 235-wide panel.
    resize(m_twoLine && !m_showPeriod && !m_showSummary ? 235 : panelWidth, bottom + 2);
}

void TQryFrm::SetProduct(const std::optional<PdtDefineInfo> &record, bool addAny,
                         const QList<int> &presetGroupIds, const QList<int> &presetValueIds, int presetCount)
{
    m_addAny = addAny;
    // Deletes the old groups and their DAO first but keeps the chooser list.
    ClearPanel(false);
    m_record = record;
    if (record) {
        m_name->setText(record->Pdt_Name);
        m_code->setText(record->PdtCode);
        // A fresh DAO per product, kept until ClearPanel.
        m_styleDao = std::make_unique<PdtStyleDao>();
        for (int position = 0; position < record->Styles.size(); ++position) {
            const StyleInfo &group = record->Styles[position];
            Group g;
            g.info = group;
            g.label = label(m_styleRow, group.StyleName + QStringLiteral(":"),
                            QStringLiteral("lblStyle%1").arg(position));
            g.list = new QComboBox(m_styleRow);
            g.list->setObjectName(QStringLiteral("cmbStyle%1").arg(position));
            g.list->setAccessibleName(group.StyleName);
            // "不限" carries no item data, so Selection gives no value for it.
            if (addAny)
                g.list->addItem(QStringLiteral("不限"));
            for (const StyleAttrInfo &v : m_styleDao->ValuesOfStyle(group.Id))
                g.list->addItem(v.ItemName, v.Id);
            // Default choice: the first item ("不限" when addAny) or -1 when the list is empty.
            int chosen = g.list->count() > 0 ? 0 : -1;
            // Only the first presetCount pairs are read, bounded by both lists, and the first pair
            // naming this group wins; findData gives -1 for a value not in the list, and a group
            // without a pair also ends at -1. With groups {3,7}, values {12,40} and count 2, group
            // 7 selects the item whose data is 40.
            if (presetCount != -1) {
                chosen = -1;
                for (int i = 0; i < presetCount && i < presetGroupIds.size() && i < presetValueIds.size(); ++i) {
                    if (presetGroupIds[i] == group.Id) {
                        chosen = g.list->findData(presetValueIds[i]);
                        break;
                    }
                }
            }
            // Set before connecting, so building the list fires no styleChosen.
            g.list->setCurrentIndex(chosen);
            // `position` is the group's index in m_groups, since groups are appended in record
            // order.
            connect(g.list, &QComboBox::currentIndexChanged, this, [this, position] { styleChosen(position); });
            m_groups << g;
        }
    } else {
        m_name->clear();
        m_code->clear();
    }
    // The style lines may change in number, so the panel height may change and hosts must re-place
    // what lies below.
    placePicker();
    refreshSummary();
}

void TQryFrm::styleChosen(int position)
{
    // The summary is refreshed before the host's callback, so the host sees the new text.
    refreshSummary();
    if (m_styleChanged)
        m_styleChanged(position);
}

bool TQryFrm::IsCategory() const
{
    // No record counts as a category, as does a record with SortFlg or the root.
    return !m_record || m_record->SortFlg || m_record->IsRoot();
}

StyleSelection TQryFrm::Selection() const
{
    StyleSelection selection;
    for (const Group &g : m_groups) {
        StyleChoice choice{g.info, std::nullopt};
        const QVariant id = g.list->currentData();
        // A value is set only for a chosen item with data, so "不限", an empty list or no match
        // gives none.
        if (g.list->currentIndex() >= 0 && id.isValid())
            choice.Value = StyleAttrInfo{id.toInt(), g.list->currentText()};
        selection << choice;
    }
    return selection;
}

QStringList TQryFrm::ChosenValueIds() const
{
    QStringList ids;
    for (int id : ChosenValueIdNumbers())
        ids << QString::number(id);
    return ids;
}

// One entry per group in m_groups order, matching GroupIds; -1 marks a group without a value.
QList<int> TQryFrm::ChosenValueIdNumbers() const
{
    QList<int> ids;
    for (const StyleChoice &c : Selection())
        ids << (c.Value ? c.Value->Id : -1);
    return ids;
}

QList<int> TQryFrm::GroupIds() const
{
    QList<int> ids;
    for (const Group &g : m_groups)
        ids << g.info.Id;
    return ids;
}

QString TQryFrm::ChosenStyleString() const
{
    return StyleTexts::StyleString(Selection());
}

QString TQryFrm::ChosenStyleName() const
{
    return StyleTexts::StyleStringName(Selection());
}

QString TQryFrm::ChosenStyleSuffix() const
{
    return StyleTexts::StyleSuffix(Selection());
}

QString TQryFrm::ChosenStylePattern() const
{
    return StyleTexts::StylePattern(Selection());
}

ProductNodeFilter TQryFrm::NodeFilter() const
{
    // With no product the catalogue root is filtered, so the query covers every product matching
    // the pattern.
    const PdtDefineInfo node = m_record ? *m_record : PdtDefineInfo::Root();
    return node.Filter(ChosenStylePattern());
}

void TQryFrm::ReloadChooser()
{
    // Index 0 "所有的" carries no data; each party's Id is stored as its item's data.
    m_chooser->clear();
    m_chooser->addItem(QStringLiteral("所有的"));
    PartyListDao dao;
    for (const PartyInfo &p : m_clients ? dao.Clients() : dao.Suppliers())
        m_chooser->addItem(p.Name, p.Id);
    m_chooser->setCurrentIndex(0);
}

int TQryFrm::chooserId(bool clients) const
{
    // Asking for the chooser that is not active gives -1, so in client mode SelectedSupplierId is
    // -1.
    if (clients ? !m_clients : !m_suppliers)
        return -1;
    const QVariant id = m_chooser->currentData();
    // Index 0 ("所有的") or an item without data gives -1.
    return m_chooser->currentIndex() > 0 && id.isValid() ? id.toInt() : -1;
}

int TQryFrm::SelectedClientId() const
{
    return chooserId(true);
}

int TQryFrm::SelectedSupplierId() const
{
    return chooserId(false);
}

QDate TQryFrm::BeginDate() const
{
    return m_begin->date();
}

QDate TQryFrm::EndDate() const
{
    return m_end->date();
}

void TQryFrm::SetPeriod(const QDate &begin, const QDate &end)
{
    // Not blocked, so followDates runs after each setDate and also compares the half-set pair of
    // new begin and old end.
    m_begin->setDate(begin);
    m_end->setDate(end);
}

void TQryFrm::SelectQuickRange(QuickRanges::PanelRange range)
{
    // setChecked does not emit clicked, so the range is applied by hand.
    m_ranges[int(range)]->setChecked(true);
    quickRange(range);
}

void TQryFrm::quickRange(QuickRanges::PanelRange range)
{
    // When PanelPeriod gives no period the dates stay, but the summary is still refreshed.
    if (const auto period = QuickRanges::PanelPeriod(range, m_today())) {
        // Blocked so followDates does not see the half-set pair and check "自定义".
        const QSignalBlocker b1(m_begin);
        const QSignalBlocker b2(m_end);
        m_end->setDate(period->end);
        m_begin->setDate(period->begin);
    }
    refreshSummary();
}

void TQryFrm::followDates()
{
    // Dates set by hand that are not the checked quick range's make the period "自定义".
    for (int i = 0; i < m_ranges.size(); ++i) {
        if (!m_ranges[i]->isChecked())
            continue;
        const auto period = QuickRanges::PanelPeriod(QuickRanges::PanelRange(i), m_today());
        if (period && (period->begin != m_begin->date() || period->end != m_end->date()))
            m_ranges[int(QuickRanges::PanelRange::Custom)]->setChecked(true);
        break;
    }
    refreshSummary();
}

QString TQryFrm::SummaryText() const
{
    return m_summary->text();
}

void TQryFrm::refreshSummary()
{
    QList<QuerySummary::GroupShown> groups;
    for (const Group &g : m_groups)
        groups.append({g.label->text(), g.list->currentText()});
    m_summary->setText(QuerySummary::Text(m_record ? &*m_record : nullptr, m_showPeriod, m_begin->date(),
                                          m_end->date(), groups));
    // Shows the start of a summary longer than the box.
    m_summary->setCursorPosition(0);
}

void TQryFrm::ClearPanel(bool all)
{
    for (const Group &g : m_groups) {
        // Disconnects each list from this panel before deleting it, so no styleChosen with a stale
        // position arrives during teardown.
        g.list->disconnect(this);
        delete g.label;
        delete g.list;
    }
    // Emptied so a following placePicker lays out no groups.
    m_groups.clear();
    m_styleDao.reset();
    if (all)
        m_chooser->clear();
}
