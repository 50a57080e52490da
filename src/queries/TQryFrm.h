#pragma once

#include "PdtDefineInfo.h"
#include "QueryClauses.h"
#include "QuickRanges.h"
#include "StyleChoice.h"

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PdtStyleDao;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The product and period panel embedded by entry and query screens: the
// chosen product's name and code, one drop-down per bound style group,
// optionally a period with quick ranges and a client or supplier chooser,
// optionally a summary line with the button "查询". Laid out by hand; its
// height follows the number of style lines, so hosts re-place what lies
// below it after SetProduct. Database errors of SetProduct and of the
// chooser's list throw DbError to the host's guard.
class TQryFrm : public QFrame
{
    Q_OBJECT
public:
    explicit TQryFrm(QWidget *parent = nullptr);
    ~TQryFrm() override;

    // Lays the panel out and sets its start state (no product, dates today,
    // "今天" selected). `queryAction` runs on "查询"; `styleChanged` (may be
    // empty) runs with the group's position after a style value was chosen.
    // `width` -1 takes the default of the rows shown (793, 574 or 465); an
    // invalid colour leaves the rows uncoloured.
    void InitQueryPanel(std::function<void()> queryAction, QWidget *host,
                        std::function<void(int)> styleChanged, bool showPeriod, bool showSummary,
                        bool twoLineProduct, int width = -1, const QColor &colour = QColor(),
                        bool clientChooser = false, bool supplierChooser = false);

    // Shows `record` (none: no product) and rebuilds the style picker: with
    // `addAny` each list starts with "不限". With presetCount -1 the first
    // entry is chosen; otherwise the value presetValueIds[i] of the group
    // presetGroupIds[i] (i < presetCount), or no entry when none matches.
    void SetProduct(const std::optional<PdtDefineInfo> &record, bool addAny,
                    const QList<int> &presetGroupIds = {}, const QList<int> &presetValueIds = {},
                    int presetCount = -1);

    // The shown record, or none.
    const std::optional<PdtDefineInfo> &Product() const { return m_record; }
    // True when no product is shown or the shown record is a category.
    bool IsCategory() const;

    // One choice per bound group; "不限" and an empty choice give no value.
    StyleSelection Selection() const;
    // One entry per group: the chosen value's Id, or "-1" for "不限" or none.
    QStringList ChosenValueIds() const;
    // The same as numbers, and the bound groups' Ids, for the ledger.
    QList<int> ChosenValueIdNumbers() const;
    QList<int> GroupIds() const;
    QString ChosenStyleString() const;
    QString ChosenStyleName() const;
    QString ChosenStyleSuffix() const;
    QString ChosenStylePattern() const;
    // The query restriction of the current choice (the whole catalogue
    // when no product is shown).
    ProductNodeFilter NodeFilter() const;

    // The chosen party's Id; -1 when that chooser is not in use or "所有的"
    // is chosen.
    int SelectedClientId() const;
    int SelectedSupplierId() const;
    // Reloads the chooser's list with "所有的" chosen.
    void ReloadChooser();

    QDate BeginDate() const;
    QDate EndDate() const;
    void SetPeriod(const QDate &begin, const QDate &end);
    // As if the quick-range button had been clicked.
    void SelectQuickRange(QuickRanges::PanelRange range);

    QString SummaryText() const;

    // Frees the style picker; with `all` also empties the chooser.
    void ClearPanel(bool all);

    // Test seam: the day the quick ranges count from (today by default).
    void SetClock(std::function<QDate()> today) { m_today = std::move(today); }

private:
    struct Group
    {
        StyleInfo info;
        QLabel *label = nullptr;
        QComboBox *list = nullptr;
    };

    void placeRows();
    void placePicker();
    void refreshSummary();
    void followDates();
    void styleChosen(int position);
    void quickRange(QuickRanges::PanelRange range);
    int chooserId(bool clients) const;

    std::function<void()> m_queryAction;
    std::function<void(int)> m_styleChanged;
    std::function<QDate()> m_today;
    QWidget *m_host = nullptr;
    bool m_showPeriod = false;
    bool m_showSummary = false;
    bool m_twoLine = false;
    bool m_clients = false;
    bool m_suppliers = false;
    bool m_addAny = false;
    int m_width = 465;
    std::optional<PdtDefineInfo> m_record;
    std::unique_ptr<PdtStyleDao> m_styleDao;
    QList<Group> m_groups;

    QFrame *m_productBox = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLineEdit *m_code = nullptr;
    QFrame *m_styleRow = nullptr;
    QLabel *m_styleLabel = nullptr;
    QFrame *m_periodRow = nullptr;
    QLabel *m_beginLabel = nullptr;
    QDateEdit *m_begin = nullptr;
    QLabel *m_endLabel = nullptr;
    QDateEdit *m_end = nullptr;
    QList<QRadioButton *> m_ranges;
    QLabel *m_chooserLabel = nullptr;
    QComboBox *m_chooser = nullptr;
    QFrame *m_summaryRow = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QLineEdit *m_summary = nullptr;
    QPushButton *m_query = nullptr;
};
