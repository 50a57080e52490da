/*
 * Builds the shared part of a product entry screen: a product tree, a headered product panel with
 * its style picker, a read-only stock section and an optional picture box. Choosing a tree node
 * runs productChanged and choosing a style runs styleChanged. Each one reads the stock row again,
 * refreshes the picture, calls the subclass hook and then ClearSaved. Subclasses add their
 * sections after construction and call LayoutWithTree last. AddPictureBox must come before
 * LayoutWithTree, or the picture column is never placed. Opening reads the picture root, empties
 * the picture cache, refreshes the tree and treats the current node as newly chosen.
 */
#include "ProductEntryFrm.h"

#include "ErrorGuard.h"
#include "FigureBounds.h"
#include "GridLayouts.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PanelPieces.h"
#include "PictureToolbar.h"
#include "PicturePreview.h"
#include "ProductPictureBox.h"
#include "ProductPictures.h"
#include "SysDao.h"
#include "TPdtImage.h"
#include "StyleTexts.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QDir>
#include <QFileInfo>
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
    // Style choices are wrapped in GuardAction, so a failure while reading the stock again reaches
    // the error guard instead of escaping the panel's callback.
    m_product->InitQueryPanel({}, this, [this](int) { GuardAction(this, [this] { styleChanged(); }); }, false,
                              false, false, EntryWidth - 12);
    // The frame's height is the header, a 2 px margin, the panel and another 2 px. productChanged
    // repeats this because SetProduct can change the panel's height.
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
    // The caption and the field appear only for users holding PermissionCost.
    ShowWithPermission(PermissionCost, {costLabel, m_cost});
}

void ProductEntryFrm::AddPictureBox()
{
    // The frame is the picture side plus 6, with a 4 px border all round and the header above it.
    // The box is centred horizontally inside it.
    const int side = ProductPictureBox::PictureSide + 6;
    m_pictureFrame = PanelPieces::HeaderedFrame(this, QStringLiteral("商品图片"),
                                                QRect(0, 0, side + 8, kHeader + side + 8),
                                                QStringLiteral("pnlProductPicture"));
    m_pictureBox = new ProductPictureBox(m_pictureFrame);
    m_pictureBox->move((m_pictureFrame->width() - m_pictureBox->width()) / 2, kHeader + 4);
    // The clicked file is copied into the guarded action, so the viewer opens on the path the box
    // reported.
    connect(m_pictureBox, &ProductPictureBox::Clicked, this,
            [this](const QString &file) { GuardAction(this, [this, file] { openViewer(file); }); });
}

void ProductEntryFrm::LayoutWithTree()
{
    LayoutTreeEntry(Toolbar(), m_tree, m_productFrame, Hints(), Bottom(), this);
    if (m_pictureFrame) {
        // Beside the product panel; the window widens by the picture's column.
        constexpr int gap = 2;
        m_pictureFrame->move(m_productFrame->x() + m_productFrame->width() + gap, m_productFrame->y());
        resize(width() + gap + m_pictureFrame->width(), height());
    }
}

void ProductEntryFrm::Opened()
{
    if (m_pictureBox) {
        // Read once per opening: the pictures are cached for this opening only.
        SysDao dao;
        ProductPictures::Settings settings(dao);
        m_pictureRoot = settings.Read().PdtRootDir;
        m_pictureBox->ClearCache();
    }
    // The tree is refreshed before productChanged, so the panel, stock and picture follow whatever
    // node the refreshed tree has selected.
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
    // The controls below are moved to fit the product frame's new height, and the window may grow.
    RelayoutBelowQuery(m_productFrame, Bottom(), this, BelowQuery::GrowWindow);
    ReadStock();
    showPicture();
    // The hook runs after ReadStock and showPicture, so the subclass already sees the new stock
    // row.
    ProductChanged();
    ClearSaved();
}

void ProductEntryFrm::styleChanged()
{
    ReadStock();
    showPicture();
    StyleChanged();
    ClearSaved();
}

void ProductEntryFrm::showPicture()
{
    if (!m_pictureBox)
        return;
    QString file;
    // An empty panel or a category gets no picture; ShowFile then receives an empty file name.
    if (m_product->Product() && !m_product->IsCategory())
        file = PicturePreview::ChooseFile(m_pictureRoot, *m_product->Product(), m_product->ChosenStyleSuffix());
    m_pictureBox->ShowFile(file);
}

void ProductEntryFrm::openViewer(const QString &file)
{
    const QFileInfo info(file);
    const QDir folder = info.dir();
    QStringList files;
    // The viewer gets every picture file in the clicked file's folder as a full path. It starts at
    // the clicked file's index, or at -1 when that file is not among them.
    for (const QString &name : ProductPictures::PictureFiles(folder.path()))
        files << folder.filePath(name);
    TPdtImage::ShowPictures(files, int(files.indexOf(file)), this);
}

void ProductEntryFrm::ReadStock()
{
    // The row starts empty, so a category shows the empty row's figures rather than those of the
    // previous product.
    m_stockRow = PdtStockDao::Stock();
    if (!m_product->IsCategory())
        m_stockRow = m_stockDao.ReadStock(Code(), m_product->ChosenStyleString());
    m_stock->setText(FormatFigure(m_stockRow.Count));
    m_cost->setText(FormatFigure(m_stockRow.Price));
    // StockRead is called only after both fields are filled, so a subclass can read StockRow and
    // the shown texts.
    StockRead();
}

QString ProductEntryFrm::Code() const
{
    // The code is empty when the panel holds no product.
    return m_product->Product() ? m_product->Product()->PdtCode : QString();
}

bool ProductEntryFrm::CheckProduct()
{
    // A category is refused before the style check, so a category never gets the style message.
    if (m_product->IsCategory())
        return Refuse(kCategory);
    if (!StyleTexts::AllChosen(m_product->Selection()))
        return Refuse(kNoStyle);
    return true;
}

bool ProductEntryFrm::ConfirmStockSuffices(double count)
{
    // A fresh row is read here instead of using m_stockRow, so the check sees the stock at booking
    // time. If the count exceeds it, the user's answer decides whether to book.
    const PdtStockDao::Stock now = m_stockDao.ReadStock(Code(), m_product->ChosenStyleString());
    if (!FigureBounds::ExceedsStock(count, now.Count))
        return true;
    return MessageSeam::Current().Question(this, FigureBounds::StockShortQuestion(now.Count));
}
