/*
 * Shows the rows of a SQL statement in a read-only table. ResultGridModel runs the statement on a
 * named connection, fetches every row at once and keeps a setup per column (title, width, shown,
 * format, fit within view). It also keeps m_order, a permutation that sorts data rows by one
 * column while sum rows (IsSum = 1) stay last. ResultGrid owns the model, shows a querying label
 * while each statement runs, and answers the model's SetupChanged by hiding columns and fitting
 * widths measured from the first screenful of cells. SumRowDelegate paints sum rows in their
 * colour and shows tooltips only for cut-off texts.
 */
#include "ResultGrid.h"

#include "DBMgr.h"
#include "DbError.h"
#include "NumberFormat.h"

#include <QApplication>
#include <QCollator>
#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
bool isFloating(const QVariant &v)
{
    const int type = v.typeId();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Returns the text of a cell: empty for NULL. In Figure or Statement columns, a value that reads
// as a number, such as the text " 12.5", goes through the matching formatter. Anything else,
// including a non-numeric text in a formatted column, falls back to PlainText.
QString valueText(const QVariant &v, ResultGridModel::Format format)
{
    if (v.isNull())
        return QString();
    if (format != ResultGridModel::Format::Plain) {
        // SQLite may hand a summed column over as text, PostgreSQL a numeric
        // as text; both are shown in the column's format.
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return format == ResultGridModel::Format::Figure ? FormatGridFigure(d) : FormatStatement(d);
    }
    return ResultGridModel::PlainText(v);
}

// The statement marks its sum row with IsSum = 1 ("1" as text on some engines).
bool isSumFlag(const QVariant &v)
{
    // A value such as " 1 " counts as the flag; the text "1.0" does not, because toInt rejects it.
    bool ok = false;
    const int flag = v.toString().trimmed().toInt(&ok);
    return ok && flag == 1;
}

// What a value is sorted by: empty values first, then numbers (dates and
// times by their moment, numbers given as text by their value), then texts.
struct SortKey
{
    int rank = 0; // 0 empty, 1 number, 2 text
    double number = 0;
    QString text;
};

SortKey sortKeyOf(const QVariant &v)
{
    // Dates and times rank as numbers: a date by its Julian day, a date-time by milliseconds since
    // the epoch, a time by milliseconds since midnight.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return {1, double(v.toDate().toJulianDay()), {}};
    case QMetaType::QDateTime:
        return {1, double(v.toDateTime().toMSecsSinceEpoch()), {}};
    case QMetaType::QTime:
        return {1, double(v.toTime().msecsSinceStartOfDay()), {}};
    default:
        break;
    }
    if (IsNumberValue(v))
        return {1, v.toDouble(), {}};
    const QString text = v.toString().trimmed();
    // A text made only of spaces counts as empty and sorts first.
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double d = text.toDouble(&ok);
    // A text that parses to infinity or NaN is sorted as a text, so NaN never enters a numeric
    // comparison.
    if (ok && std::isfinite(d))
        return {1, d, {}};
    return {2, 0, text};
}

// Chinese order for texts, a run of digits compared by its value ("9月"
// before "10月").
const QCollator &textOrder()
{
    // Built once, on first use; a function-local static is initialized only once even across
    // threads.
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Chinese, QLocale::China)};
        c.setNumericMode(true);
        return c;
    }();
    return collator;
}

// -1, 0 or 1 as `a` comes before, with or after `b` in ascending order.
int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.rank == 2) {
        const int c = textOrder().compare(a.text, b.text);
        // When the collator calls two different texts equal, plain code-unit order decides, so
        // only identical texts compare equal.
        return c != 0 ? (c < 0 ? -1 : 1) : (a.text < b.text ? -1 : (b.text < a.text ? 1 : 0));
    }
    // Two empty keys compare equal.
    return 0;
}
} // namespace

// Formats without a locale: ISO dates, 24-hour times, and floating values with up to 15
// significant digits, so 0.1 + 0.2 shows as 0.3 rather than 0.30000000000000004. Zero, including
// -0.0, shows as 0.
QString ResultGridModel::PlainText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    if (isFloating(v)) {
        const double d = v.toDouble();
        return d == 0.0 ? QStringLiteral("0") : QString::number(d, 'g', 15);
    }
    return v.toString();
}

QColor SumRowColour()
{
    return QColor(166, 202, 240);
}

ResultGridModel::ResultGridModel(QObject *parent) : QSqlQueryModel(parent) {}

// Shared by Open and Refresh. It runs the statement and reads every row, and records it as the
// open statement only on success. On any failure the model is closed and a DbError is thrown, so a
// failing Refresh leaves an empty grid rather than stale rows.
void ResultGridModel::run(const QString &sql, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // EnsureConnected is called only for a valid handle; the open check that follows decides
    // whether the statement can run.
    if (db.isValid())
        EnsureConnected(db);
    if (!db.isValid() || !db.isOpen()) {
        Close();
        throw DbError(QStringLiteral("没有打开的数据库连接"), sql);
    }
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        const DbError failure = StatementFailure(db, query.lastError(), sql);
        // The model is closed before the throw, so the view shows no rows left from an earlier
        // statement.
        Close();
        throw failure;
    }
    // The old order refers to the previous rows. It must go before setQuery, whose reset makes
    // views read rows through sourceRow.
    m_order.clear();
    setQuery(std::move(query));
    // Every row is fetched now, so rowCount is final and a sort sees all rows.
    while (canFetchMore())
        fetchMore();
    // A fetch that fails ends the rows early without a word from the model;
    // the query keeps the error, and a short list is never shown as whole.
    const QSqlError error = lastError().isValid() ? lastError() : QSqlQueryModel::query().lastError();
    if (error.isValid()) {
        const DbError failure = StatementFailure(db, error, sql);
        Close();
        throw failure;
    }
    m_open = true;
    m_sql = sql;
    m_connectionName = connectionName;
    // The sum column is looked up again by name on every run; it is -1 when the statement has no
    // IsSum column.
    m_sumColumn = ColumnOf(QStringLiteral("IsSum"));
    // A sort kept across Refresh survives only while its column still exists: a sort on column 5
    // is dropped when the statement now returns 4 columns.
    if (m_sortColumn >= columnCount())
        m_sortColumn = -1;
    if (m_sortColumn >= 0) {
        // setQuery has already reset the model; this layout change applies the kept sort to the
        // new rows.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        orderRows();
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    Q_EMIT SetupChanged();
}

void ResultGridModel::Open(const QString &sql, const QSqlDatabase &db)
{
    // Open starts afresh: the titles, widths and formats of the previous statement are dropped
    // together with its sort. Refresh keeps them.
    m_setup.clear();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    run(sql, db.connectionName());
}

void ResultGridModel::Refresh()
{
    if (!m_open)
        return;
    // These are copies because, on failure, run calls Close, which clears m_sql and
    // m_connectionName while run still uses its parameters to build the thrown error.
    const QString sql = m_sql;
    const QString connection = m_connectionName;
    run(sql, connection);
}

void ResultGridModel::Close()
{
    m_open = false;
    m_sql.clear();
    m_connectionName.clear();
    m_sumColumn = -1;
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    m_order.clear();
    // clear() resets the base query model and drops its rows and columns.
    clear();
    Q_EMIT SetupChanged();
}

int ResultGridModel::ColumnOf(const QString &name) const
{
    // The match ignores case and the first match wins; -1 when no column has the name.
    const QSqlRecord rec = record();
    for (int i = 0; i < rec.count(); ++i) {
        if (rec.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ResultGridModel::IsSumRow(int row) const
{
    return m_sumColumn >= 0 && isSumFlag(RawValue(row, m_sumColumn));
}

QVariant ResultGridModel::RawValue(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QVariant();
    // `row` is a shown row; it is mapped through m_order to the row the statement returned.
    return sourceValue(sourceRow(row), column);
}

int ResultGridModel::sourceRow(int row) const
{
    // Without a sort, m_order is empty and shown rows are the statement's rows.
    return row >= 0 && row < m_order.size() ? m_order[row] : row;
}

QVariant ResultGridModel::sourceValue(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    // Reads the base model directly with EditRole and so bypasses this class's data(), which would
    // map the row a second time.
    return QSqlQueryModel::data(index(sourceRow, column), Qt::EditRole);
}

// Sum rows take no part in the sort: data rows are sorted stably by their keys, and sum rows
// follow in their original order. For statement rows 0 to 3 holding 5, 1, a sum row and 3, an
// ascending sort gives m_order = 1, 3, 0, 2.
void ResultGridModel::orderRows()
{
    m_order.clear();
    if (m_sortColumn < 0)
        return;
    const int rows = rowCount();
    QList<int> records;
    QList<int> sums;
    // keys is indexed by statement row; sum rows keep default keys that are never read.
    QList<SortKey> keys(rows);
    for (int r = 0; r < rows; ++r) {
        const bool sum = m_sumColumn >= 0 && isSumFlag(sourceValue(r, m_sumColumn));
        (sum ? sums : records) << r;
        if (!sum)
            keys[r] = sortKeyOf(sourceValue(r, m_sortColumn));
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Stable: rows of equal value keep the statement's order either way.
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        const int c = compareKeys(keys[a], keys[b]);
        // A descending sort flips the comparison rather than reversing the result, so rows of
        // equal value still keep the statement's order.
        return ascending ? c < 0 : c > 0;
    });
    m_order = records + sums;
}

void ResultGridModel::sort(int column, Qt::SortOrder order)
{
    // Persistent indexes, such as the current cell and the selection, are recorded by statement
    // row before the order changes. Afterwards they are moved to wherever those statement rows are
    // now shown.
    const QModelIndexList before = persistentIndexList();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> sources;
    for (const QModelIndex &i : before)
        sources << sourceRow(i.row());
    // A column outside the model, such as -1 from the header, turns sorting off and restores the
    // statement's order.
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
    m_sortOrder = order;
    orderRows();
    QList<int> shownRow(rowCount());
    // shownRow inverts the new order: shownRow[statement row] gives the shown row.
    for (int r = 0; r < rowCount(); ++r)
        shownRow[sourceRow(r)] = r;
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k) {
        const int source = sources[k];
        // An index whose row cannot be mapped becomes invalid.
        after << (source >= 0 && source < shownRow.size() ? index(shownRow[source], before[k].column())
                                                           : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The sorted column's title carries its arrow, and room for it.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
    Q_EMIT SetupChanged();
}

QVariant ResultGridModel::RawValue(int row, const QString &name) const
{
    return RawValue(row, ColumnOf(name));
}

QString ResultGridModel::DisplayText(int row, int column) const
{
    return valueText(RawValue(row, column), ColumnFormat(column));
}

void ResultGridModel::SetTitle(int column, const QString &title)
{
    // m_setup is keyed by column number and kept across Refresh; operator[] creates the entry on
    // first use.
    m_setup[column].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    Q_EMIT SetupChanged();
}

QString ResultGridModel::Title(int column) const
{
    const auto it = m_setup.constFind(column);
    // A null title means none was set. A title deliberately set to empty is shown as empty.
    if (it != m_setup.constEnd() && !it->title.isNull())
        return it->title;
    return record().fieldName(column);
}

void ResultGridModel::SetWidth(int column, int pixels)
{
    m_setup[column].width = pixels;
    Q_EMIT SetupChanged();
}

int ResultGridModel::Width(int column) const
{
    // value() on a column without setup returns a default-constructed entry.
    return m_setup.value(column).width;
}

void ResultGridModel::SetShown(int column, bool shown)
{
    m_setup[column].shown = shown ? 1 : 0;
    Q_EMIT SetupChanged();
}

bool ResultGridModel::IsShown(int column) const
{
    // The value is three-way: a negative value means it was never set, and then every column shows
    // except the IsSum column.
    const int shown = m_setup.value(column).shown;
    if (shown >= 0)
        return shown == 1;
    return column != m_sumColumn;
}

void ResultGridModel::SetFormat(int column, Format format)
{
    m_setup[column].format = format;
    // dataChanged is emitted only when the model has rows, since index(-1, column) would be
    // invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
    // The column's texts changed, and with them the width they need.
    Q_EMIT SetupChanged();
}

ResultGridModel::Format ResultGridModel::ColumnFormat(int column) const
{
    return m_setup.value(column).format;
}

void ResultGridModel::SetWithinView(int column, bool within)
{
    m_setup[column].withinView = within;
    Q_EMIT SetupChanged();
}

bool ResultGridModel::IsWithinView(int column) const
{
    return m_setup.value(column).withinView;
}

// Every role is answered from the shown row, so views see sorted rows without a proxy model. Roles
// not listed return nothing, even those the base model would answer.
QVariant ResultGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(index.row(), index.column());
    case Qt::EditRole:
        return RawValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Formatted columns hold figures and are aligned right.
        if (ColumnFormat(index.column()) != Format::Plain)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return IsSumRow(index.row()) ? QVariant(SumRowColour()) : QVariant();
    case Qt::ForegroundRole:
        return IsSumRow(index.row()) ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The arrow is part of the title text, so the header's width hint makes room for it.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == m_sortColumn)
        return Title(section) + (m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ▲") : QStringLiteral(" ▼"));
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return Title(section);
    // A first click on a title sorts ascending, whatever the last sort was.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QSqlQueryModel::headerData(section, orientation, role);
}

ResultGrid::ResultGrid(QWidget *parent)
    : QTableView(parent), m_model(new ResultGridModel(this)), m_querying(new QLabel(QueryingText(), this))
{
    m_querying->setObjectName(QStringLiteral("lblQuerying"));
    m_querying->setAlignment(Qt::AlignCenter);
    m_querying->setFrameShape(QFrame::Box);
    m_querying->setAutoFillBackground(true);
    m_querying->setMargin(8);
    m_querying->hide();
    setObjectName(QStringLiteral("grdResult"));
    setModel(m_model);
    setItemDelegate(new SumRowDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No sort until a title is clicked: the statement's order first. The
    // sorted column shows its arrow in its title (see the model), not as the
    // style's indicator, which would widen every column for its room.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // With sorting enabled, a click on a title calls the model's sort(). The header's own
    // indicator is hidden so that only the model's arrow shows.
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorShown(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // The row height is the font height plus 6 pixels; contentWidth uses the same height to count
    // a screenful.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    connect(m_model, &ResultGridModel::SetupChanged, this, &ResultGrid::applySetup);
    // The widths the cells need are measured again once the texts change.
    const auto forget = [this] { m_contentWidths.clear(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, forget);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(m_model, &QAbstractItemModel::dataChanged, this, forget);
}

void ResultGrid::Open(const QString &sql)
{
    // Uses the default connection that DBMgr provides.
    Open(sql, DBMgr::GetInstance().GetConnection());
}

const QString &ResultGrid::QueryingText()
{
    static const QString text = QStringLiteral("正在查询…");
    return text;
}

bool ResultGrid::IsQuerying() const
{
    // isHidden is used rather than isVisible, so the answer holds even while the grid itself is
    // not shown.
    return !m_querying->isHidden();
}

// Runs `work` under a wait cursor, with the querying label centred over the grid.
template <typename Work> void ResultGrid::querying(Work work)
{
    // Taken away on every way out, the thrown DbError included.
    struct Shown
    {
        QLabel *label;
        ~Shown()
        {
            label->hide();
            // Restores the cursor set at the start; the destructor runs both on a normal return
            // and when work throws.
            QApplication::restoreOverrideCursor();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Shown shown{m_querying};
    // The label is sized to its text before being centred: a 400×300 grid and a 120×40 label put
    // it at (140, 130).
    m_querying->adjustSize();
    m_querying->move((width() - m_querying->width()) / 2, (height() - m_querying->height()) / 2);
    m_querying->raise();
    m_querying->show();
    // Painted at once, before the statement holds the program up, without
    // running the event loop (a timer or a queued call must not run in the
    // middle of opening a window).
    m_querying->repaint();
    work();
}

void ResultGrid::Open(const QString &sql, const QSqlDatabase &db)
{
    querying([&] { m_model->Open(sql, db); });
    // The statement's order until a title is clicked again.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The first row becomes current, so keyboard navigation and CurrentValue have a row at once.
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
}

void ResultGrid::Refresh()
{
    // The row position is kept, not the record itself. After the refresh it is clamped to the new
    // last row, so row 9 of a list that is now 5 rows long becomes row 4.
    const int row = CurrentRow();
    querying([&] { m_model->Refresh(); });
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(qBound(0, row, m_model->rowCount() - 1), 0));
}

void ResultGrid::Close()
{
    m_model->Close();
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ResultGrid::SetColumn(int column, const QString &title, int width)
{
    m_model->SetTitle(column, title);
    // Each setter emits SetupChanged, so the grid applies the setup after each of the two calls.
    m_model->SetWidth(column, width);
}

void ResultGrid::SetColumnShown(int column, bool shown)
{
    m_model->SetShown(column, shown);
}

void ResultGrid::HideColumns(const QList<int> &columns)
{
    for (int c : columns)
        m_model->SetShown(c, false);
}

void ResultGrid::HideColumn(const QString &name)
{
    const int column = m_model->ColumnOf(name);
    // An unknown name is ignored.
    if (column >= 0)
        m_model->SetShown(column, false);
}

void ResultGrid::SetColumnFormat(const QList<int> &columns, ResultGridModel::Format format)
{
    for (int c : columns)
        m_model->SetFormat(c, format);
}

void ResultGrid::SetColumnWithinView(int column)
{
    m_model->SetWithinView(column, true);
}

int ResultGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool ResultGrid::CurrentIsSum() const
{
    const int row = CurrentRow();
    return row >= 0 && m_model->IsSumRow(row);
}

QVariant ResultGrid::CurrentValue(int column) const
{
    // With no current row, CurrentRow is -1 and RawValue returns an invalid QVariant.
    return m_model->RawValue(CurrentRow(), column);
}

QVariant ResultGrid::CurrentValue(const QString &name) const
{
    return m_model->RawValue(CurrentRow(), name);
}

QList<GridColumn> ResultGrid::VisibleColumns() const
{
    QList<GridColumn> columns;
    const QHeaderView *header = horizontalHeader();
    // Walks the header in visual order, so the result matches what is on screen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c < 0 || isColumnHidden(c))
            continue;
        columns << GridColumn{c, m_model->Title(c), columnWidth(c), m_model->ColumnFormat(c)};
    }
    return columns;
}

// Runs on every SetupChanged: it hides the columns marked hidden and fits the width of each shown
// column. Hidden columns keep their old width.
void ResultGrid::applySetup()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool shown = m_model->IsShown(c);
        setColumnHidden(c, !shown);
        if (shown)
            setColumnWidth(c, FittedWidth(c));
    }
}

// The result is the largest of three values: the set width (or the header's default when unset),
// the title's size hint, and the measured content capped at kMaxFittedWidth. For a column fitted
// within view, the content is further capped to the viewport width the other shown columns leave.
// With a set width of 80, a title needing 60 and content of 150 under the cap, the result is 150.
int ResultGrid::FittedWidth(int column) const
{
    const QHeaderView *header = horizontalHeader();
    int width = m_model->Width(column);
    if (width < 0)
        width = header->defaultSectionSize();
    // The title is never cut.
    width = qMax(width, header->sectionSizeHint(column));
    int content = qMin(contentWidth(column), kMaxFittedWidth);
    if (m_model->IsWithinView(column)) {
        int others = 0;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            // Uses the other columns' current widths, so the result depends on the order in which
            // applySetup fits the columns.
            if (c != column && !isColumnHidden(c))
                others += columnWidth(c);
        }
        content = qMin(content, viewport()->width() - others);
    }
    return qMax(width, content);
}

// Widths are cached per column until rows or data change. Only the first screenful of rows, and at
// least kFittedRows, is measured, plus the last row when it lies beyond them. A 300-pixel viewport
// with 25-pixel rows measures 13 rows, unless kFittedRows is larger.
int ResultGrid::contentWidth(int column) const
{
    const auto known = m_contentWidths.constFind(column);
    if (known != m_contentWidths.constEnd())
        return *known;
    const int rows = m_model->rowCount();
    // qMax(1, …) keeps the division safe from a zero row height.
    const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
    const int screenful = qMax(kFittedRows, viewport()->height() / rowHeight + 1);
    int widest = 0;
    const auto measure = [&](int row) {
        widest = qMax(widest, sizeHintForIndex(m_model->index(row, column)).width());
    };
    for (int r = 0; r < qMin(rows, screenful); ++r)
        measure(r);
    // The sum row, last by custom, holds the widest figures of its columns.
    if (rows > screenful)
        measure(rows - 1);
    if (widest > 0 && showGrid())
        widest += 1;
    // The cache is written even though the method is const; the signals connected in the
    // constructor empty it.
    m_contentWidths.insert(column, widest);
    return widest;
}

void SetGridColumns(ResultGrid *grid, const QStringList &titles, const QList<int> &widths,
                    int count)
{
    // Sets the titles and widths of the first n columns, n being the smallest of count and the two
    // list sizes: count 5 with 4 titles and 6 widths sets columns 0 to 3.
    const qsizetype n = qMin<qsizetype>(count, qMin(titles.size(), widths.size()));
    for (int i = 0; i < n; ++i)
        grid->SetColumn(i, titles[i], widths[i]);
}

void SumRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const auto *model = qobject_cast<const ResultGridModel *>(index.model());
    // When the delegate serves a model of another type, the cast yields null and no row is painted
    // as a sum row.
    DrawSumRow(painter, opt, model && model->IsSumRow(index.row()));
}

// True when the full display text is wider than the text rectangle minus the style's margin on
// each side; an empty text never counts as cut.
bool SumRowDelegate::IsElided(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The style keeps a margin on either side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // A 100-pixel text rectangle with a margin of 3 leaves 94 pixels, so a text 95 pixels wide
    // counts as cut.
    return opt.fontMetrics.horizontalAdvance(opt.text) > textRect.width() - 2 * margin;
}

bool SumRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Every tooltip event on a cell is handled here. Returning true keeps the base class from
    // showing any other tooltip.
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        if (IsElided(option, index)) {
            // Passing the cell's rectangle makes the tooltip close when the mouse leaves the cell.
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                               option.rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void DrawSumRow(QPainter *painter, QStyleOptionViewItem option, bool sumRow)
{
    // `option` is taken by value, so these changes apply only to this paint.
    if (sumRow) {
        // The sum colour stays visible under the selection too.
        option.state &= ~QStyle::State_Selected;
        option.backgroundBrush = SumRowColour();
        // Text stays black on the sum colour whether or not the row is selected.
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, Qt::black);
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
}
