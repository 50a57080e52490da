#include "StockMovementFrm.h"

#include "CataloguePanels.h"
#include "CodeLists.h"
#include "CommonInfo.h"
#include "DbError.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "GridLayouts.h"
#include "KeyFilter.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PictureToolbar.h"
#include "StyleTexts.h"
#include "TMyButton1.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"
#include "TradeFigures.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int kRightWidth = 560;
constexpr int kHeader = CataloguePanels::HeaderHeight;
constexpr int kRowStep = 30;
constexpr int kFieldHeight = 24;
constexpr int kLabelWidth = 100;
constexpr int kFieldWidth = 80;
constexpr int kColumnLeft[] = {4, 190, 376};
constexpr int kPermissionCost = 29;

const QString kSaved = QStringLiteral("信息已保存!");
const QString kCategory = QStringLiteral("不能对商品类别进行操作!");
const QString kNoStyle = QStringLiteral("商品规格不能为空,请为每个规格组选择一个规格!");
const QString kNoWritePermission =
    QStringLiteral("您没有对数据库进行写的权限,所以不能保存修改信息!如果希望获得该权限,请联系管理员!");
} // namespace

struct StockMovementFrm::Texts
{
    QString caption;
    QStringList hints;
    QString section;
    QString count;
    QString unitCost;
    QString total;
    QString date;
    QString empty;
    QString success;
};

const StockMovementFrm::Texts &StockMovementFrm::TextsOf(MovementKind kind)
{
    static const Texts loss{
        QStringLiteral("库存损耗"),
        {QStringLiteral("库存损耗为因为自然条件或其他不可抗拒原因造成商品的损失。"),
         QStringLiteral("损耗操作之后总资产减少量为损耗总成本。库存量减少损量耗数量。")},
        QStringLiteral("库存损耗信息"), QStringLiteral("损耗数量："), QStringLiteral("损耗单件成本："),
        QStringLiteral("损耗总成本:"), QStringLiteral("损耗日期:"), QStringLiteral("损耗数量和成本不能为空!"),
        QStringLiteral("保存成功!")};
    static const Texts incoming{
        QStringLiteral("库存导入"),
        {QStringLiteral("库存导入为非销售性质商品增加。一般用于系统初次使用时初始化库存。库存导入将直接导致总资产的增加。")},
        QStringLiteral("库存导入信息"), QStringLiteral("导入数量："), QStringLiteral("单件成本："),
        QStringLiteral("导入总成本:"), QStringLiteral("导入日期:"), QStringLiteral("导入数量和成本不能为空!"),
        QStringLiteral("导入成功!")};
    static const Texts transferOut{
        QStringLiteral("库存转出"),
        {QStringLiteral("库存转出为非销售性质商品转出。一般用于与合作方或我方名下不同系统之间的库存转移。库存转出将直接导致总资产的减少。")},
        QStringLiteral("库存转出信息"), QStringLiteral("导出数量："), QStringLiteral("单件成本："),
        QStringLiteral("导出总成本:"), QStringLiteral("导出日期:"), QStringLiteral("转出数量和成本不能为空!"),
        QStringLiteral("导出成功!")};
    switch (kind) {
    case MovementKind::Loss:
        return loss;
    case MovementKind::Import:
        return incoming;
    case MovementKind::TransferOut:
        break;
    }
    return transferOut;
}

StockMovementFrm::StockMovementFrm(MovementKind kind, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_texts(TextsOf(kind))
{
    const Texts &t = m_texts;
    setWindowTitle(t.caption);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("tbEntry"));
    QAbstractButton *save = m_toolbar->AddPicture(PictureToolbar::Art::Save, QStringLiteral("保存"),
                                                  QStringLiteral("tbSave"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("tbClose"));
    connect(save, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    buildHints(t);
    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));

    m_productFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品基本信息"),
                                                    QRect(0, 0, kRightWidth, 80), QStringLiteral("pnlProduct"));
    m_product = new TQryFrm(m_productFrame);
    m_product->move(2, kHeader + 2);
    m_product->InitQueryPanel({}, this, [this](int) { GuardAction(this, [this] { styleChanged(); }); }, false,
                              false, false, kRightWidth - 12);

    buildBottom(t);

    m_productFrame->resize(kRightWidth, kHeader + 2 + m_product->height() + 2);
    LayoutTreeEntry(m_toolbar, m_tree, m_productFrame, m_hints, m_bottom, this);

    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { productChanged(); }); });
    GuardAction(this, [this] { CodeLists::FillOperatorList(m_operator); });
    m_date->setDate(QDate::currentDate());
    applyPermissions();
}

StockMovementFrm::~StockMovementFrm()
{
    m_product->ClearPanel(true);
}

void StockMovementFrm::buildHints(const Texts &t)
{
    m_hints = new QFrame(this);
    m_hints->setObjectName(QStringLiteral("pnlHints"));
    m_hints->setFrameShape(QFrame::StyledPanel);
    const bool numbered = t.hints.size() > 1;
    for (int i = 0; i < t.hints.size(); ++i) {
        auto *number = new QLabel(numbered ? QStringLiteral("提示%1：").arg(i + 1) : QStringLiteral("提示："), m_hints);
        number->setGeometry(8, 4 + 20 * i, 52, 20);
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *hint = new QLabel(t.hints[i], m_hints);
        hint->setObjectName(QStringLiteral("lblHint%1").arg(i + 1));
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        hint->setWordWrap(true);
        // A single long hint runs over two lines.
        hint->setGeometry(60, 4 + 20 * i, kRightWidth - 68, numbered ? 20 : 40);
    }
    m_hints->resize(kRightWidth, 4 + (numbered ? 20 * int(t.hints.size()) : 40) + 4);
}

QLineEdit *StockMovementFrm::field(QWidget *parent, const QString &caption, const QString &name, int column,
                                   int row, bool readOnly, int span, QLabel **labelOut)
{
    const int top = kHeader + 4 + row * kRowStep;
    QLabel *label = CataloguePanels::FieldLabel(parent, caption, QRect(kColumnLeft[column], top, kLabelWidth,
                                                                       kFieldHeight));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    const int left = kColumnLeft[column] + kLabelWidth + 2;
    // The last column keeps clear of the frame's right edge.
    const int right = qMin(kColumnLeft[column + span - 1] + kLabelWidth + 2 + kFieldWidth, kRightWidth - 8);
    edit->setGeometry(left, top, right - left, kFieldHeight);
    if (readOnly) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    if (labelOut)
        *labelOut = label;
    return edit;
}

void StockMovementFrm::buildBottom(const Texts &t)
{
    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    int y = 0;
    QLabel *label = nullptr;

    QFrame *stock = CataloguePanels::HeaderedFrame(m_bottom, QStringLiteral("库存信息"),
                                                   QRect(0, y, kRightWidth, kHeader + 4 + kRowStep + 4),
                                                   QStringLiteral("pnlStock"));
    m_stock = field(stock, QStringLiteral("单前库存："), QStringLiteral("edtStock"), 0, 0, true);
    m_cost = field(stock, QStringLiteral("当前成本："), QStringLiteral("edtCost"), 1, 0, true, 1, &label);
    m_costWidgets << label << m_cost;
    y += stock->height() + 4;

    QFrame *entry = CataloguePanels::HeaderedFrame(m_bottom, t.section,
                                                   QRect(0, y, kRightWidth, kHeader + 4 + 2 * kRowStep + 4),
                                                   QStringLiteral("pnlEntry"));
    m_count = field(entry, t.count, QStringLiteral("edtCount"), 0, 0, false);
    InstallKeyFilter(m_count, InputChecks::DecimalKeyFilter);
    m_unitCost = field(entry, t.unitCost, QStringLiteral("edtUnitCost"), 1, 0, !costIsTyped(), 1, &label);
    if (costIsTyped())
        InstallKeyFilter(m_unitCost, InputChecks::DecimalKeyFilter);
    m_costWidgets << label << m_unitCost;
    m_total = field(entry, t.total, QStringLiteral("edtTotal"), 2, 0, true, 1, &label);
    m_costWidgets << label << m_total;
    m_remark = field(entry, QStringLiteral("备注："), QStringLiteral("edtRemark"), 0, 1, false, 3);
    y += entry->height() + 4;

    const int row0 = kHeader + 4;
    QFrame *staff = CataloguePanels::HeaderedFrame(m_bottom, QStringLiteral("操作员"),
                                                   QRect(0, y, kRightWidth, kHeader + 4 + kRowStep + 4),
                                                   QStringLiteral("pnlOperator"));
    CataloguePanels::FieldLabel(staff, t.date, QRect(kColumnLeft[0], row0, kLabelWidth, kFieldHeight));
    m_date = new QDateEdit(staff);
    m_date->setObjectName(QStringLiteral("dtDate"));
    m_date->setAccessibleName(t.date);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setGeometry(kColumnLeft[0] + kLabelWidth + 2, row0, 120, kFieldHeight);
    CataloguePanels::FieldLabel(staff, QStringLiteral("操作员:"),
                                QRect(kColumnLeft[1] + 40, row0, kLabelWidth, kFieldHeight));
    m_operator = new QComboBox(staff);
    m_operator->setObjectName(QStringLiteral("cmbOperator"));
    m_operator->setAccessibleName(QStringLiteral("操作员"));
    m_operator->setGeometry(kColumnLeft[1] + 40 + kLabelWidth + 2, row0, 150, kFieldHeight);
    y += staff->height() + 8;

    m_confirm = TMyButton1::Create(m_bottom, QStringLiteral("确定"), QStringLiteral("btnConfirm"),
                                   QRect((kRightWidth - 100) / 2, y, 100, 30));
    connect(m_confirm, &QPushButton::clicked, this, [this] { GuardAction(this, [this] { Save(); }); });
    m_bottom->resize(kRightWidth, y + 30 + 2);

    // A typed unit cost changes the total but not what counts as a new entry.
    connect(m_count, &QLineEdit::textChanged, this, [this] {
        recomputeTotal();
        if (!m_resetting)
            m_saved = false;
    });
    if (costIsTyped())
        connect(m_unitCost, &QLineEdit::textChanged, this, [this] { recomputeTotal(); });
    connect(m_remark, &QLineEdit::textChanged, this, [this] {
        if (!m_resetting)
            m_saved = false;
    });
}

void StockMovementFrm::applyPermissions()
{
    const bool cost = CommonInfo::GetInstance().HasPermission(kPermissionCost);
    for (QWidget *w : std::as_const(m_costWidgets))
        w->setVisible(cost);
}

void StockMovementFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous()) {
        applyPermissions();
        m_date->setDate(QDate::currentDate());
        m_saved = false;
        GuardAction(this, [this] {
            m_tree->RefreshFromMaster();
            productChanged();
        });
    }
    QDialog::showEvent(event);
}

void StockMovementFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

void StockMovementFrm::productChanged()
{
    m_product->SetProduct(m_tree->SelectedProduct(), false);
    m_productFrame->resize(m_productFrame->width(), kHeader + 2 + m_product->height() + 2);
    RelayoutBelowQuery(m_productFrame, m_bottom, this, BelowQuery::GrowWindow);
    if (costIsTyped())
        m_unitCost->clear();
    readStock();
    resetEntry();
}

void StockMovementFrm::styleChanged()
{
    readStock();
    resetEntry();
}

void StockMovementFrm::readStock()
{
    m_stockRow = PdtStockDao::Stock();
    if (!m_product->IsCategory())
        m_stockRow = m_stockDao.ReadStock(m_product->Product()->PdtCode, m_product->ChosenStyleString());
    m_stock->setText(FormatFigure(m_stockRow.Count));
    m_cost->setText(FormatFigure(m_stockRow.Price));
    if (!costIsTyped())
        m_unitCost->setText(FormatFigure(m_stockRow.Price));
}

void StockMovementFrm::resetEntry()
{
    m_resetting = true;
    m_count->clear();
    m_remark->clear();
    m_resetting = false;
    recomputeTotal();
    m_saved = false;
}

double StockMovementFrm::unitCost() const
{
    // The shown cost is rounded to the cent; the stock row's own cost is what is booked.
    return costIsTyped() ? TradeFigures::ReadOrZero(m_unitCost->text()) : m_stockRow.Price;
}

void StockMovementFrm::recomputeTotal()
{
    m_total->setText(FormatFigure(RoundCents(TradeFigures::ReadOrZero(m_count->text()) * unitCost())));
}

bool StockMovementFrm::refuse(const QString &text)
{
    MessageSeam::Current().Warning(this, text);
    return false;
}

bool StockMovementFrm::Save()
{
    const Texts &t = m_texts;
    if (m_saved)
        return refuse(kSaved);
    // A lone "-" or "." is as good as nothing.
    const std::optional<double> count = TradeFigures::Read(m_count->text());
    if (!count)
        return refuse(t.empty);
    const std::optional<double> typedCost = TradeFigures::Read(m_unitCost->text());
    if (costIsTyped() && !typedCost)
        return refuse(t.empty);
    if (m_product->IsCategory())
        return refuse(kCategory);
    if (!StyleTexts::AllChosen(m_product->Selection()))
        return refuse(kNoStyle);

    const QString code = m_product->Product()->PdtCode;
    const QString style = m_product->ChosenStyleString();
    if (!costIsTyped()) {
        // Nothing to lose or transfer without a stock row; a stock row at cost 0 is fine.
        m_stockRow = m_stockDao.ReadStock(code, style);
        if (m_stockRow.Id < 0)
            return refuse(t.empty);
    }

    const QList<int> groups = m_product->GroupIds();
    const QList<int> values = m_product->ChosenValueIdNumbers();
    const std::optional<SysUserInfo> user = CodeLists::SelectedUser(m_operator);
    const int userId = user ? user->Id : -1;
    const QDate date = m_date->date();
    const QString remark = m_remark->text();
    try {
        switch (m_kind) {
        case MovementKind::Loss:
            m_stockDao.SaveLoss(code, style, *count, date, userId, remark, groups, values);
            break;
        case MovementKind::Import:
            m_stockDao.SaveStockChange(code, style, m_product->ChosenStyleName(), *count, *typedCost, date,
                                       userId, remark, groups, values);
            break;
        case MovementKind::TransferOut:
            // At the stock row's cost as the ledger finds it, like a loss.
            m_stockDao.SaveStockChange(code, style, m_product->ChosenStyleName(), -*count, std::nullopt, date,
                                       userId, remark, groups, values);
            break;
        }
    } catch (const DbError &) {
        return refuse(kNoWritePermission);
    }
    m_saved = true;
    // The stock shown is what the entry left; the entry itself stays as typed.
    GuardAction(this, [this] { readStock(); });
    MessageSeam::Current().Information(this, t.success);
    return true;
}
