#pragma once

#include "LineQueryWindow.h"
#include "ReversalClauses.h"

#include <QDate>
#include <functional>

class PdtStockDao;
class QDateEdit;

// What one stock record query shows: its statement and the titles of its
// count, unit cost and total cost columns.
struct StockQueryKind
{
    const char *objectName;
    const char *caption;
    const char *gridName;
    QString (PdtStockDao::*statement)(const QDate &begin, const QDate &end) const;
    const char *countTitle;
    const char *costTitle;
    const char *totalTitle;
    // The entries listed and the permission of the window that books them
    // (needed to take one back).
    EntryKind entry;
    int entryPermission;
};

// The stock movements of one kind (losses, stock brought in, stock
// transferred out) between "起始日期:" and "结束日期:", newest first with the
// sum row last; the cost columns need permission 29. The toolbar reads 查询,
// 导出, 冲销, 退出 as on the other record windows; a long remark shows whole
// in its tooltip instead of widening the grid past the window. Opening the window sets
// the period to the last calendar month up to today and runs the query; the
// panel's "查询" and the toolbar's 查询 run it too.
class StockQueryWindow : public LineQueryWindow
{
    Q_OBJECT
public:
    void Query() override;

    QDateEdit *BeginBox() const { return m_begin; }
    QDateEdit *EndBox() const { return m_end; }
    // Test seam: the day the default period ends on (today by default).
    void SetClock(std::function<QDate()> today) { m_today = std::move(today); }

protected:
    StockQueryWindow(const StockQueryKind &kind, QWidget *parent);
    void Opened() override;

private:
    const StockQueryKind &m_kind;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    std::function<QDate()> m_today = [] { return QDate::currentDate(); };
};

// "库存损耗查询".
class TPdtLossQryFrm : public StockQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtLossQryFrm(QWidget *parent = nullptr);
};

// "库存导入查询".
class TPdtImportQryFrm : public StockQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtImportQryFrm(QWidget *parent = nullptr);
};

// "库存转出查询": stock transferred out, named as the menu names it.
class TPdtExportQryFrm : public StockQueryWindow
{
    Q_OBJECT
public:
    explicit TPdtExportQryFrm(QWidget *parent = nullptr);
};
