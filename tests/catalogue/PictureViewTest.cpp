/*
 * Tests the picture viewing parts of the catalogue: the zoom steps, the picture loader, the viewer
 * window TPdtImage and the choice of a style's preview picture. Pictures are written into
 * temporary folders under names with Chinese text, spaces, apostrophes and brackets, so every
 * check also shows that such names pass through unchanged. A text file named like a JPEG plays the
 * unreadable picture. The viewer tests check the status line, paging and area size, then that
 * zooming a 5000×4000 picture holds no scaled copy above 100 % and paints only the visible part.
 * The preview tests check name choice as pure text first, then against a real folder tree built
 * from a catalogue.
 */
#include "CatalogueFixture.h"

#include "PdtDefineInfo.h"
#include "PictureCanvas.h"
#include "PictureLoader.h"
#include "PicturePreview.h"
#include "PictureZoom.h"
#include "ProductPictures.h"
#include "Screenshots.h"
#include "TPdtImage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

// Writes a picture of `size`: red on the left half, blue on the right, with a
// green 10×10 square in the top left corner.
QString makePicture(const QDir &dir, const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    // The blue half starts at width / 2 and takes the rest, so an odd width gives blue the extra
    // column: width 5 paints blue from x 2, 3 wide.
    p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
    p.fillRect(QRect(0, 0, 10, 10), Qt::green);
    p.end();
    const QString path = dir.filePath(name);
    // With no format given, save picks it from the suffix, so the same helper writes both JPEG and
    // PNG; the quality 90 only matters for lossy formats.
    EXPECT_TRUE(image.save(path, nullptr, 90)) << qPrintable(path);
    return path;
}

// The resident memory of this process in kB.
qint64 residentKb()
{
    // This is Linux's proc file; where it can't be opened the result is -1, which makes the memory
    // test's ASSERT_GT fail.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QColor colourAt(QWidget *widget, const QPoint &at)
{
    // grab renders the widget as shown, so the colour is what was painted on screen, not a pixel
    // of the picture file.
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

TEST(PictureZoom, StepsInAndOutStopAtTheEnds)
{
    QList<int> in;
    int zoom = PictureZoom::ActualSize;
    for (int i = 0; i < 10; ++i)
        in << (zoom = PictureZoom::In(zoom));
    // Ten steps in from 100 walk every step up to 5000; the repeated 5000 shows the top end holds.
    EXPECT_EQ(in, QList<int>({150, 200, 300, 500, 750, 1000, 2000, 3000, 5000, 5000}));

    QList<int> out;
    zoom = PictureZoom::ActualSize;
    for (int i = 0; i < 8; ++i)
        out << (zoom = PictureZoom::Out(zoom));
    EXPECT_EQ(out, QList<int>({75, 50, 30, 25, 15, 10, 5, 5}));

    // A zoom between two steps goes to the neighbouring step.
    EXPECT_EQ(PictureZoom::In(120), 150);
    // 120 is no step, yet each direction goes to the nearest step on its side rather than a fixed
    // amount.
    EXPECT_EQ(PictureZoom::Out(120), 100);
    EXPECT_EQ(PictureZoom::Scaled(5000, 5000), 250000);
    // 3 at 5 % is 0.15, yet the result is 1, while a zero length stays 0.
    EXPECT_EQ(PictureZoom::Scaled(3, 5), 1);
    EXPECT_EQ(PictureZoom::Scaled(0, 5000), 0);
}

TEST(PictureLoader, ReadsSizeAPreviewAndTheWholePicture)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    const QString big = makePicture(dir, QStringLiteral("大 图 'X'.jpg"), QSize(5000, 4000));
    const QString small = makePicture(dir, QStringLiteral("小图.png"), QSize(90, 60));
    QFile broken(dir.filePath(QStringLiteral("坏的.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture here");
    broken.close();

    EXPECT_EQ(PictureLoader::PictureSize(big), QSize(5000, 4000));
    const QImage preview = PictureLoader::Preview(big, QSize(120, 120));
    // The 5:4 picture fits the 120 box by width: 4000 × 120 / 5000 = 96.
    EXPECT_EQ(preview.size(), QSize(120, 96));
    // The preview is decoded small, not reduced from a full decode: its colours
    // still show the halves.
    EXPECT_GT(preview.pixelColor(10, 50).red(), 200);
    EXPECT_GT(preview.pixelColor(110, 50).blue(), 200);
    // A picture smaller than the box keeps its own size and is not enlarged.
    EXPECT_EQ(PictureLoader::Preview(small, QSize(120, 120)).size(), QSize(90, 60));

    const QImage full = PictureLoader::Decode(big);
    EXPECT_EQ(full.size(), QSize(5000, 4000));
    EXPECT_EQ(full.format(), QImage::Format_RGB32);

    // An unreadable file gives an empty size and a null preview, and a missing file decodes to a
    // null image, rather than failing.
    EXPECT_EQ(PictureLoader::PictureSize(broken.fileName()), QSize());
    EXPECT_TRUE(PictureLoader::Preview(broken.fileName(), QSize(120, 120)).isNull());
    EXPECT_TRUE(PictureLoader::Decode(dir.filePath(QStringLiteral("没有.jpg"))).isNull());
}

class PictureViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        const QDir dir(m_tmp.path());
        // The order fixes the positions in the status line: the large JPEG is 1/3, the PNG 2/3 and
        // the broken file 3/3.
        m_files << makePicture(dir, QStringLiteral("大 图 'X'.jpg"), QSize(5000, 4000))
                << makePicture(dir, QStringLiteral("T恤-红-XL[1].png"), QSize(200, 100));
        QFile broken(dir.filePath(QStringLiteral("坏的.jpg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("no picture here");
        m_files << broken.fileName();
    }

    QTemporaryDir m_tmp;
    QStringList m_files;
};

TEST_F(PictureViewerTest, StatusLinePagingAndAreaSize)
{
    TPdtImage viewer;
    EXPECT_EQ(viewer.windowTitle(), "商品图片查看");
    EXPECT_EQ(viewer.width(), 850);
    QStringList captions;
    for (QAbstractButton *b : viewer.findChildren<QAbstractButton *>())
        if (!b->accessibleName().isEmpty())
            captions << b->accessibleName();
    // Only buttons with an accessible name are collected, in the order findChildren returns them.
    EXPECT_EQ(captions, QStringList({"上一张", "下一张", "放大", "缩小", "实际大小", "关闭"}));

    viewer.SetPictures(m_files, 1);
    viewer.show();
    EXPECT_EQ(viewer.StatusTexts(), QStringList({"2/3", "T恤-红-XL[1].png", "200x100", "100%"}));
    // The area is the picture plus 20, centred in the 850 wide window.
    EXPECT_EQ(viewer.PictureArea()->size(), QSize(220, 120));
    EXPECT_EQ(viewer.PictureArea()->x(), (850 - 220) / 2);
    viewer.ZoomIn();
    EXPECT_EQ(viewer.StatusTexts().value(3), "150%");
    // At 150 % the picture is 300 × 150, plus 20 gives 320 × 170.
    EXPECT_EQ(viewer.PictureArea()->size(), QSize(320, 170));
    QCoreApplication::processEvents();
    SaveScreenshot(&viewer, "TPdtImage_small");

    // Paging opens the picture at 100 %; at either end nothing pages and the
    // zoom stays.
    struct Step { void (TPdtImage::*action)(); QString position, name, size, zoom; };
    // Each step zooms in before its action, so a step that pages shows 100 %, while one that can't
    // page, at index 0 or 2, keeps the 150 % just set; the broken file shows 0x0.
    const Step steps[] = {
        {&TPdtImage::Previous, "1/3", "大 图 'X'.jpg", "5000x4000", "100%"},
        {&TPdtImage::Previous, "1/3", "大 图 'X'.jpg", "5000x4000", "150%"},
        {&TPdtImage::Next, "2/3", "T恤-红-XL[1].png", "200x100", "100%"},
        {&TPdtImage::Next, "3/3", "坏的.jpg", "0x0", "100%"},
        {&TPdtImage::Next, "3/3", "坏的.jpg", "0x0", "150%"},
    };
    for (const Step &s : steps) {
        viewer.ZoomIn();
        (viewer.*s.action)();
        EXPECT_EQ(viewer.StatusTexts(), QStringList({s.position, s.name, s.size, s.zoom}));
    }
    // The large picture fills the area's room.
    viewer.SetPictures(m_files, 0);
    // 5000 × 4000 is far larger than the room, so the area takes the whole 850 × 600.
    EXPECT_EQ(viewer.PictureArea()->geometry().size(), QSize(850, 600));
    // An index out of the list is brought into it.
    viewer.SetPictures(m_files, 7);
    EXPECT_EQ(viewer.StatusTexts().value(0), "3/3");
    viewer.SetPictures({}, 0);
    // With no pictures the three texts are empty while the zoom text still reads 100 %.
    EXPECT_EQ(viewer.StatusTexts(), QStringList({"", "", "", "100%"}));
}

TEST_F(PictureViewerTest, ZoomingALargePictureOnlyPaintsWhatIsSeen)
{
    TPdtImage viewer;
    viewer.SetPictures(m_files, 0);
    viewer.show();
    PictureCanvas *canvas = viewer.Canvas();
    QWidget *viewport = viewer.PictureArea()->viewport();
    // 80,000,000 bytes: the decoded picture at 4 bytes a pixel.
    const qint64 pictureBytes = qint64(5000) * 4000 * 4;
    viewer.repaint();
    EXPECT_EQ(canvas->HeldBytes(), pictureBytes);
    const qint64 before = residentKb();
    ASSERT_GT(before, 0);

    QList<int> zooms;
    for (int i = 0; i < 10; ++i) {
        viewer.ZoomIn();
        viewer.repaint();
        zooms << viewer.Zoom();
        const double scale = viewer.Zoom() / 100.0;
        // The painted part is what the viewport shows, widened to whole pixels.
        EXPECT_LE(canvas->LastSource().width(), viewport->width() / scale + 2) << viewer.Zoom();
        EXPECT_LE(canvas->LastSource().height(), viewport->height() / scale + 2) << viewer.Zoom();
        // Above 100 % the held bytes never grow, so no scaled copy is kept at any zoom.
        EXPECT_EQ(canvas->HeldBytes(), pictureBytes) << viewer.Zoom();
    }
    EXPECT_EQ(zooms, QList<int>({150, 200, 300, 500, 750, 1000, 2000, 3000, 5000, 5000}));
    EXPECT_EQ(viewer.StatusTexts().value(3), "5000%");
    // 5000 × 50 = 250,000 and 4000 × 50 = 200,000 pixels, a canvas no image could back.
    EXPECT_EQ(canvas->size(), QSize(250000, 200000));
    // A generous bound: one scaled copy at 150 % alone would take 180 MB.
    EXPECT_LT(residentKb() - before, 40 * 1024);

    // What is painted is the right part: the green corner top left, the blue
    // half at the far right.
    EXPECT_GT(colourAt(viewport, QPoint(20, 20)).green(), 200);
    // Scrolled fully right, the painted source must end at the picture's right edge, within its
    // last hundred pixels.
    viewer.PictureArea()->horizontalScrollBar()->setValue(viewer.PictureArea()->horizontalScrollBar()->maximum());
    viewer.repaint();
    EXPECT_GT(colourAt(viewport, QPoint(viewport->width() - 20, 20)).blue(), 200);
    EXPECT_LT(canvas->LastSource().right(), 5000.5);
    EXPECT_GT(canvas->LastSource().left(), 4900);
    SaveScreenshot(&viewer, "TPdtImage_5000");

    // Below 100 % a reduced copy of the zoomed size is held besides the picture.
    viewer.ActualSize();
    EXPECT_EQ(viewer.Zoom(), 100);
    // Eight steps out from 100 reach 75, 50, 30, 25, 15, 10, 5 and stay at 5.
    for (int i = 0; i < 8; ++i)
        viewer.ZoomOut();
    viewer.repaint();
    EXPECT_EQ(viewer.StatusTexts().value(3), "5%");
    // The reduced copy is 250 × 200 at 4 bytes, 200,000 bytes on top of the picture.
    EXPECT_EQ(canvas->HeldBytes(), pictureBytes + 250 * 200 * 4);
    EXPECT_EQ(viewer.PictureArea()->size(), QSize(270, 220));
    // Offset by the 10 margin, this is picture point (200, 100), right of x 125 where blue begins
    // at 5 %.
    EXPECT_GT(colourAt(viewport, QPoint(10 + 200, 10 + 100)).blue(), 200);
    SaveScreenshot(&viewer, "TPdtImage_5");
}

TEST(PicturePreview, TheStylesOwnPictureComesFirst)
{
    const QString stem = QStringLiteral("T恤 'Polo'-红-XL");
    struct Case { QStringList names; QString stem, expected; };
    // ChooseName prefers the stem followed by a bracketed number, taking the lowest number, then a
    // name that merely begins with the stem, then the first name; an empty list gives "".
    const Case cases[] = {
        {{"a.jpg", "T恤 'Polo'-红-XL[2].jpg", "T恤 'Polo'-红-XL[1].png"}, stem, "T恤 'Polo'-红-XL[1].png"},
        // The lowest number, not the first name.
        {{"T恤 'Polo'-红-XL[10].jpg", "T恤 'Polo'-红-XL[2].jpg"}, stem, "T恤 'Polo'-红-XL[2].jpg"},
        // A name that only begins with the stem comes after the style form.
        {{"T恤 'Polo'-红-XL 正面.jpg", "T恤 'Polo'-红-XL[3].jpg"}, stem, "T恤 'Polo'-红-XL[3].jpg"},
        {{"a.jpg", "T恤 'Polo'-红-XL 正面.jpg"}, stem, "T恤 'Polo'-红-XL 正面.jpg"},
        // Another style's picture is not this style's.
        {{"a.jpg", "T恤 'Polo'-蓝-XL[1].jpg"}, stem, "a.jpg"},
        // The stem is text, not a pattern.
        {{"b.jpg", "AxB[1].jpg"}, "A.B", "b.jpg"},
        {{"b.jpg", "A.B[1].jpg"}, "A.B", "A.B[1].jpg"},
        {{}, stem, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PicturePreview::ChooseName(c.names, c.stem), c.expected) << qPrintable(c.names.join(","));
}

class PicturePreviewTest : public CatalogueTest
{
};

TEST_P(PicturePreviewTest, ChoosesFromTheProductsFolderOnlyWithARoot)
{
    storeNode("P01", "P", true, 1, 0, "服装");
    storeNode("P0101", "P01", false, 1, 0, "T恤 'Polo'");
    storeNode("P0102", "P01", false, 2, 1, "袜子");
    auto tree = ProductTree::LoadMaster();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + QStringLiteral("/图片 根'目录");
    // The folders are used only when building them returns an empty string.
    ASSERT_EQ(ProductPictures::BuildTreeFolders(root, *tree), "");
    const PdtDefineInfo shirt = find(tree->RootNode(), "P0101")->Info;
    const PdtDefineInfo socks = find(tree->RootNode(), "P0102")->Info;
    const QDir folder(ProductPictures::NodeFolder(root, shirt.PdtCode));
    makePicture(folder, "a 正面.jpg", QSize(40, 30));
    makePicture(folder, "T恤 'Polo'-红-XL[1].png", QSize(40, 30));
    makePicture(folder, "T恤 'Polo'-蓝.bmp", QSize(40, 30));
    // A file named like the red M style but not a picture, so that style falls back to a picture
    // of another name.
    QFile(folder.filePath("T恤 'Polo'-红-M[1].txt")).open(QIODevice::WriteOnly);

    struct Case { QString root; PdtDefineInfo product; QString suffix, expected; };
    // An empty root, "0", a missing root and an empty product folder all give "" rather than a
    // path.
    const Case cases[] = {
        {root, shirt, "-红-XL", folder.filePath("T恤 'Polo'-红-XL[1].png")},
        {root, shirt, "-蓝", folder.filePath("T恤 'Polo'-蓝.bmp")},
        {root, shirt, "-红-M", folder.filePath("a 正面.jpg")}, // only a file that is no picture
        {root, socks, "", ""},                                 // an empty folder
        {"", shirt, "-红-XL", ""},
        {"0", shirt, "-红-XL", ""},
        {tmp.path() + "/没有", shirt, "-红-XL", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PicturePreview::ChooseFile(c.root, c.product, c.suffix), c.expected) << qPrintable(c.suffix);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Once the product's folder is gone, even a style that had its own picture gets "".
    EXPECT_EQ(PicturePreview::ChooseFile(root, shirt, "-红-XL"), "");
}

LUMORA_CATALOGUE_ENGINES(PicturePreviewTest);
