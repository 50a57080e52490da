#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

class QLabel;

// The colour of sum rows (the row whose IsSum is 1); their text is black.
QColor SumRowColour();

// Read-only result of one statement, in the order the statement returns it
// until it is sorted by a column (sort): then the records are ordered by that
// column's values (numbers and dates as such, texts in Chinese order with
// their digits read as numbers, empty values first), rows of equal value
// keeping the statement's order, and the sum rows stay last. Every row number
// of this class (RawValue, DisplayText, IsSumRow, data) is a row as shown.
// Besides the result it holds the column set-up of the screen: titles, widths,
// shown/hidden and the number format of each column. A new statement (Open)
// starts with an empty set-up in the statement's order; Refresh keeps both.
// The column named IsSum (compared case-insensitively) is hidden unless a
// screen shows it.
class ResultGridModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    enum class Format {
        Plain,     // the value's own text
        Figure,    // ".##" with zero as "0", right-aligned
        Statement, // "0.00", right-aligned
    };

    explicit ResultGridModel(QObject *parent = nullptr);

    // Runs `sql` on `db` and fetches every row. Throws DbError (the engine's
    // message and `sql`) when the connection is not open or the statement is
    // rejected; the model is then closed.
    void Open(const QString &sql, const QSqlDatabase &db);
    // Runs the current statement again on its connection, keeping the column
    // set-up. Does nothing when the model is closed; throws like Open.
    void Refresh();
    // Empties the result and forgets the statement.
    void Close();
    bool IsOpen() const { return m_open; }
    const QString &Statement() const { return m_sql; }

    // The result column named `name` (case-insensitive), or -1.
    int ColumnOf(const QString &name) const;
    // True when the row's IsSum value is 1.
    bool IsSumRow(int row) const;
    // The value as the database returned it (null outside the result).
    QVariant RawValue(int row, int column) const;
    QVariant RawValue(int row, const QString &name) const;
    // The text a cell shows.
    QString DisplayText(int row, int column) const;
    // The text of a value in a plain column: dates as yyyy-MM-dd, times as
    // HH:mm:ss, floating numbers with up to 15 significant digits, null empty.
    static QString PlainText(const QVariant &value);

    void SetTitle(int column, const QString &title);
    // The title set by the screen, else the result's column name.
    QString Title(int column) const;
    void SetWidth(int column, int pixels);
    // The width set by the screen, or -1.
    int Width(int column) const;
    void SetShown(int column, bool shown);
    bool IsShown(int column) const;
    void SetFormat(int column, Format format);
    Format ColumnFormat(int column) const;
    // A column widened for its cells only into the room the grid has left.
    void SetWithinView(int column, bool within);
    bool IsWithinView(int column) const;

    // Orders the rows by `column` (see above); a column < 0 (or outside the
    // result) brings back the statement's order. Current and selected rows
    // of views follow their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column sorted by, or -1 for the statement's order.
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The column set-up changed (the view applies widths and hidden columns).
    void SetupChanged();

private:
    struct ColumnSetup
    {
        QString title;
        int width = -1;
        int shown = -1; // -1 default, 0 hidden, 1 shown
        Format format = Format::Plain;
        bool withinView = false;
    };

    void run(const QString &sql, const QString &connectionName);
    // The row of the statement's result shown as `row`.
    int sourceRow(int row) const;
    QVariant sourceValue(int sourceRow, int column) const;
    // Sets m_order for the current sort; views are told by the caller.
    void orderRows();

    bool m_open = false;
    QString m_sql;
    QString m_connectionName;
    int m_sumColumn = -1;
    QHash<int, ColumnSetup> m_setup;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // The statement's row of each shown row; empty for the statement's order.
    QList<int> m_order;
};

// One shown column of a grid, as the export needs it.
struct GridColumn
{
    int column = 0; // the result column
    QString title;
    int width = 0; // pixels
    ResultGridModel::Format format = ResultGridModel::Format::Plain;
};

// The read-only grid of every result screen, owning its model. Rows are
// selected whole; nothing is edited. A click on a column's title sorts the
// rows by it, ascending first, a second click the other way (the sum row
// stays last), and its title shows " ▲" or " ▼"; a new statement (Open)
// shows the statement's order again, Refresh keeps the sort. Cells of the sum row are drawn
// in SumRowColour with black text, also when selected. While a statement
// runs (Open, Refresh) the grid shows that it is working: the wait cursor and
// the text QueryingText over the grid, painted before the statement starts
// and taken away when it ends, also when it fails.
class ResultGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ResultGrid(QWidget *parent = nullptr);

    ResultGridModel *Model() const { return m_model; }

    static const QString &QueryingText();
    // True while a statement of this grid runs.
    bool IsQuerying() const;

    // See ResultGridModel: Open throws DbError, Refresh keeps the set-up.
    // After either, the first row (or the row that was current) is current.
    // Without `db` the statement runs on the shared connection of DBMgr.
    void Open(const QString &sql);
    void Open(const QString &sql, const QSqlDatabase &db);
    void Refresh();
    void Close();
    bool IsOpen() const { return m_model->IsOpen(); }
    int RowCount() const { return m_model->rowCount(); }

    // Column set-up; takes effect at once and is kept over Refresh.
    void SetColumn(int column, const QString &title, int width);
    void SetColumnShown(int column, bool shown);
    void HideColumns(const QList<int> &columns);
    // Hides the column of that name (case-insensitive); nothing when absent.
    void HideColumn(const QString &name);
    void SetColumnFormat(const QList<int> &columns, ResultGridModel::Format format);
    // The column (a remark, say) is widened for its cells only into the room
    // the viewport leaves beside the other shown columns, so its long texts
    // never make the grid scroll sideways; they show whole in the tooltip.
    void SetColumnWithinView(int column);

    // The current row, or -1; whether it is the sum row; its values.
    int CurrentRow() const;
    bool CurrentIsSum() const;
    QVariant CurrentValue(int column) const;
    QVariant CurrentValue(const QString &name) const;

    // The shown columns left to right, with their titles and pixel widths.
    QList<GridColumn> VisibleColumns() const;

    // The width a shown column gets: the screen's width (Qt's default width
    // when the screen set none) is the least; the column is widened to show
    // its whole title, and to show the widest cell of the first screenful of
    // rows (at least kFittedRows rows, and the last row, where the sum row
    // stands) up to kMaxFittedWidth pixels (a column within view only into
    // the room left, see SetColumnWithinView). Set again after every change
    // of the set-up and after Open and Refresh.
    int FittedWidth(int column) const;
    static constexpr int kFittedRows = 40;
    static constexpr int kMaxFittedWidth = 320;

private:
    void applySetup();
    int contentWidth(int column) const;
    // Runs `work` with the working signs shown.
    template <typename Work> void querying(Work work);

    ResultGridModel *m_model;
    QLabel *m_querying;
    // Measured cell widths per column, forgotten when the texts change.
    mutable QHash<int, int> m_contentWidths;
};

// For i from 0 to count - 1 (also bounded by both lists), column i gets the
// title titles[i] and the width widths[i] pixels as its least width (see
// ResultGrid::FittedWidth).
void SetGridColumns(ResultGrid *grid, const QStringList &titles, const QList<int> &widths,
                    int count);

// The cell painter of result grids: a cell of a row whose IsSum is 1 is
// filled with SumRowColour and drawn with black text whatever its selection
// state (DrawSumRow); other cells are drawn the usual way. A cell whose text
// is cut short (elided) shows its whole text as a tooltip.
class SumRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // True when the cell's text does not fit in `option`'s rectangle.
    bool IsElided(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};

// Draws one cell described by `option` (already filled from its index); with
// `sumRow` the cell gets the sum colour and black text.
void DrawSumRow(QPainter *painter, QStyleOptionViewItem option, bool sumRow);
