#include "ProductEntryFrm.h"

#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PanelPieces.h"
#include "PictureToolbar.h"
#include "StyleTexts.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kHeader = PanelPieces::HeaderHeight;

const QString kCategory = QStringLiteral("不能对商品类别进行操作!");
const QString kNoStyle = QStringLiteral("商品规格不能为空,请为每个规格组选择一个规格!");
} // namespace

ProductEntryFrm::ProductEntryFrm(const QString &caption, const QString &success, QWidget *parent)
    : EntryScreenFrm(caption, success, parent)
{
    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));
    m_productFrame = PanelPieces::HeaderedFrame(this, QStringLiteral("商品基本信息"), QRect(0, 0, EntryWidth, 80),
                                                QStringLiteral("pnlProduct"));
    m_product = new TQryFrm(m_productFrame);
    m_product->move(2, kHeader + 2);
    m_product->InitQueryPanel({}, this, [this](int) { GuardAction(this, [this] { styleChanged(); }); }, false,
                              false, false, EntryWidth - 12);
    m_productFrame->resize(EntryWidth, kHeader + 2 + m_product->height() + 2);
    connect(m_tree, &TPdtTreeFrm::NodeSelected, this, [this] { GuardAction(this, [this] { productChanged(); }); });
}

ProductEntryFrm::~ProductEntryFrm()
{
    m_product->ClearPanel(true);
}

void ProductEntryFrm::AddStockSection(const FieldGrid &grid)
{
    QFrame *stock = AddSection(QStringLiteral("库存信息"), 1, QStringLiteral("pnlStock"));
    m_stock = AddField(stock, grid, QStringLiteral("当前库存："), QStringLiteral("edtStock"), 0, 0, FieldKind::ReadOnly);
    QLabel *costLabel = nullptr;
    m_cost = AddField(stock, grid, QStringLiteral("当前成本："), QStringLiteral("edtCost"), 1, 0, FieldKind::ReadOnly,
                      1, &costLabel);
    ShowWithPermission(PermissionCost, {costLabel, m_cost});
}

void ProductEntryFrm::LayoutWithTree()
{
    LayoutTreeEntry(Toolbar(), m_tree, m_productFrame, Hints(), Bottom(), this);
}

void ProductEntryFrm::Opened()
{
    m_tree->RefreshFromMaster();
    productChanged();
}

void ProductEntryFrm::Booked()
{
    // The stock shown is what the entry left; the entry itself stays as typed.
    ReadStock();
}

void ProductEntryFrm::productChanged()
{
    m_product->SetProduct(m_tree->SelectedProduct(), false);
    m_productFrame->resize(m_productFrame->width(), kHeader + 2 + m_product->height() + 2);
    RelayoutBelowQuery(m_productFrame, Bottom(), this, BelowQuery::GrowWindow);
    ReadStock();
    ProductChanged();
    ClearSaved();
}

void ProductEntryFrm::styleChanged()
{
    ReadStock();
    StyleChanged();
    ClearSaved();
}

void ProductEntryFrm::ReadStock()
{
    m_stockRow = PdtStockDao::Stock();
    if (!m_product->IsCategory())
        m_stockRow = m_stockDao.ReadStock(Code(), m_product->ChosenStyleString());
    m_stock->setText(FormatFigure(m_stockRow.Count));
    m_cost->setText(FormatFigure(m_stockRow.Price));
    StockRead();
}

QString ProductEntryFrm::Code() const
{
    return m_product->Product() ? m_product->Product()->PdtCode : QString();
}

bool ProductEntryFrm::CheckProduct()
{
    if (m_product->IsCategory())
        return Refuse(kCategory);
    if (!StyleTexts::AllChosen(m_product->Selection()))
        return Refuse(kNoStyle);
    return true;
}

bool ProductEntryFrm::ConfirmStockSuffices(double count)
{
    const PdtStockDao::Stock now = m_stockDao.ReadStock(Code(), m_product->ChosenStyleString());
    if (!FigureBounds::ExceedsStock(count, now.Count))
        return true;
    return MessageSeam::Current().Question(this, FigureBounds::StockShortQuestion(now.Count));
}
