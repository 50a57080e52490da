#include "StockScreenFixture.h"

#include "ProductPictureBox.h"
#include "ProductPictures.h"
#include "Screenshots.h"
#include "SysDao.h"
#include "TPdtBuyFrm.h"
#include "TPdtSellFrm.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

// The purchase and sale screens show the chosen product's picture for the
// chosen style beside the product panel, from the picture folders.
class EntryPictureTest : public StockScreenTest
{
protected:
    void SetUp() override
    {
        StockScreenTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_tmp.isValid());
        root = m_tmp.path() + QStringLiteral("/商品 图片's");
        ASSERT_EQ(ProductPictures::BuildTreeFolders(root, *ProductTree::LoadMaster()), "");
        shirtFolder = QDir(ProductPictures::NodeFolder(root, QStringLiteral("P0101")));
        picture(shirtFolder, "A 正面.jpg", QSize(3000, 2000), Qt::yellow);
        picture(shirtFolder, "T恤-红-XL[1].png", QSize(60, 240), Qt::red);
        picture(shirtFolder, "T恤-蓝-M[2].jpg", QSize(800, 800), Qt::blue);
    }

    static void picture(const QDir &dir, const QString &name, const QSize &size, const QColor &colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(name)));
    }

    void setRoot(const QString &path)
    {
        SysDao().SavePdtDirSettings({path, 1, 1});
    }

    static void chooseStyle(ProductEntryFrm &screen, int colourIndex, int sizeIndex)
    {
        w<QComboBox>(&screen, "cmbStyle0")->setCurrentIndex(colourIndex);
        w<QComboBox>(&screen, "cmbStyle1")->setCurrentIndex(sizeIndex);
    }

    static QString shown(ProductEntryFrm &screen) { return QFileInfo(screen.PictureBox()->File()).fileName(); }

    QTemporaryDir m_tmp;
    QString root;
    QDir shirtFolder;
};

TEST_P(EntryPictureTest, TheStylesPictureFirstThenTheFoldersFirst)
{
    setRoot(root);
    TPdtSellFrm sell;
    TPdtBuyFrm buy;
    for (ProductEntryFrm *screen : {static_cast<ProductEntryFrm *>(&sell), static_cast<ProductEntryFrm *>(&buy)}) {
        ASSERT_NE(screen->PictureBox(), nullptr);
        open(*screen); // T恤 in 红 XL
        EXPECT_EQ(shown(*screen), "T恤-红-XL[1].png");
        // Decoded at the box's size with its aspect kept.
        EXPECT_EQ(screen->PictureBox()->Shown().size(), QSize(30, 120));
        chooseStyle(*screen, 1, 0); // 蓝 M
        EXPECT_EQ(shown(*screen), "T恤-蓝-M[2].jpg");
        EXPECT_EQ(screen->PictureBox()->Shown().size(), QSize(120, 120));
        chooseStyle(*screen, 1, 1); // 蓝 XL has no picture of its own
        EXPECT_EQ(shown(*screen), "A 正面.jpg");
        EXPECT_EQ(screen->PictureBox()->Shown().size(), QSize(120, 80));
        // 袜子 has an empty folder, a category shows nothing.
        screen->TreePanel()->SelectNode(find(screen->TreePanel()->Tree().RootNode(), "P0102"));
        EXPECT_EQ(screen->PictureBox()->File(), "");
        EXPECT_TRUE(screen->PictureBox()->Shown().isNull());
        screen->TreePanel()->SelectNode(find(screen->TreePanel()->Tree().RootNode(), "P01"));
        EXPECT_EQ(screen->PictureBox()->File(), "");
        screen->hide();
    }
    open(sell);
    SaveScreenshot(&sell, "TPdtSellFrm_picture");
}

TEST_P(EntryPictureTest, EachPictureIsDecodedOncePerOpening)
{
    setRoot(root);
    TPdtSellFrm sell;
    open(sell);
    ProductPictureBox *box = sell.PictureBox();
    // Opening chose 红 M (the folder's first picture), then 红 XL (its own).
    EXPECT_EQ(box->Decodes(), 2);
    chooseStyle(sell, 1, 0); // 蓝 XL (the first again), 蓝 M (its own)
    chooseStyle(sell, 0, 1);
    chooseStyle(sell, 1, 0);
    EXPECT_EQ(box->Decodes(), 3);
    EXPECT_EQ(box->CachedCount(), 3);
    // A picture replaced on disk is read again.
    picture(shirtFolder, "T恤-蓝-M[2].jpg", QSize(400, 100), Qt::green);
    chooseStyle(sell, 0, 1);
    chooseStyle(sell, 1, 0);
    EXPECT_EQ(box->Shown().size(), QSize(120, 30));
    EXPECT_EQ(box->Decodes(), 4);
    // Opening the screen again starts a new cache.
    sell.hide();
    open(sell);
    EXPECT_EQ(box->CachedCount(), 2);
    EXPECT_EQ(box->Decodes(), 6);
}

TEST_P(EntryPictureTest, NothingWithoutARootOrWithARootMissingHere)
{
    for (const QString &unset : {QString(), QStringLiteral("0"), m_tmp.path() + QStringLiteral("/不在这里")}) {
        setRoot(unset);
        TPdtBuyFrm buy;
        open(buy);
        EXPECT_EQ(buy.PictureBox()->File(), "") << qPrintable(unset);
        EXPECT_TRUE(buy.PictureBox()->Shown().isNull());
        // The empty box shows no text.
        EXPECT_TRUE(buy.PictureBox()->findChildren<QLabel *>().isEmpty());
    }
    // A root set while the screen is closed counts at its next opening.
    TPdtBuyFrm buy;
    open(buy);
    EXPECT_EQ(buy.PictureBox()->File(), "");
    setRoot(root);
    buy.hide();
    open(buy);
    EXPECT_EQ(shown(buy), "T恤-红-XL[1].png");
}

LUMORA_CATALOGUE_ENGINES(EntryPictureTest);
