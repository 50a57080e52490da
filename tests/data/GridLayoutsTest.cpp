/*
 * Checks the GridLayouts functions by laying out a fixed set of child widgets in one window and
 * comparing their geometry, the window size and the toolbar colour with exact rectangles. The
 * fixture builds the window and its children, each test calls one layout function, and some tests
 * then change a panel's height or resize the window to check how the layout responds. The expected
 * numbers follow one pattern: a 2-pixel margin at the left and top, a 62-pixel toolbar at the
 * origin, 2 pixels between stacked panels, and 10 pixels below the last widget.
 */
#include "GridLayouts.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window as the screens build it: children sized by the screen, then laid
// out. The toolbar is 62 pixels high like the picture toolbar.
class GridLayoutsTest : public ::testing::Test
{
protected:
    // Every child is parented to the window, so resetting the window deletes all of them, and the
    // raw pointers stay valid only for the length of the test.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 500);
        toolbar = child(10, 62);
        tree = child(100, 100);
        // The tree starts hidden so the tests can show that the tree layouts make it visible
        // again.
        tree->setVisible(false);
        query = child(500, 120);
        grid = child(500, 100);
        entry = child(400, 150);
        bottom = child(300, 40);
    }

    // Creates a child of the window with a starting size. Each layout reads these sizes to decide
    // which widths and heights it keeps.
    QWidget *child(int width, int height)
    {
        auto *w = new QWidget(window.get());
        w->resize(width, height);
        return w;
    }

    std::unique_ptr<QWidget> window;
    QWidget *toolbar = nullptr;
    QWidget *tree = nullptr;
    QWidget *query = nullptr;
    QWidget *grid = nullptr;
    QWidget *entry = nullptr;
    QWidget *bottom = nullptr;
};

// Every layout is expected to make the toolbar fill its background with one fixed colour.
void expectToolbarColour(const QWidget *toolbar)
{
    EXPECT_TRUE(toolbar->autoFillBackground());
    EXPECT_EQ(toolbar->palette().color(QPalette::Window), QColor(34, 82, 151));
}

TEST_F(GridLayoutsTest, ToolbarAndGrid)
{
    grid->resize(600, 100);
    LayoutToolbarGrid(toolbar, grid, window.get());
    // The grid keeps its 600 width and stretches to the bottom: 500 - 64 - 10 = 426. The window
    // width becomes 2 + 600 + 2 = 604.
    EXPECT_EQ(grid->geometry(), QRect(2, 64, 600, 426));
    EXPECT_EQ(window->size(), QSize(604, 500));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 602, 62));
    expectToolbarColour(toolbar);
}

TEST_F(GridLayoutsTest, ToolbarQueryPanelAndGrid)
{
    query->resize(300, 100);
    grid->resize(600, 100);
    LayoutToolbarQueryGrid(toolbar, query, grid, window.get());
    // The query panel is widened from 300 to the grid's 600. The grid starts 2 below it, at 64 +
    // 100 + 2 = 166, and fills 500 - 10 - 166 = 324.
    EXPECT_EQ(query->geometry(), QRect(2, 64, 600, 100));
    EXPECT_EQ(grid->geometry(), QRect(2, 166, 600, 324));
    EXPECT_EQ(window->size(), QSize(604, 500));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 602, 62));
    expectToolbarColour(toolbar);
}

// A dialog made with a parent starts 30 pixels high: laid out as it is, it
// would show the toolbar only.
TEST_F(GridLayoutsTest, AWindowNotSizedYetGrowsToHoldTheGrid)
{
    window->resize(100, 30);
    query->resize(300, 44);
    grid->resize(600, 400);
    LayoutToolbarQueryGrid(toolbar, query, grid, window.get());
    // The grid starts at 64 + 44 + 2 = 110 and keeps its 400 height, so the window grows to 110 +
    // 400 + 10 = 520 instead of staying 30 high.
    EXPECT_EQ(grid->geometry(), QRect(2, 110, 600, 400));
    EXPECT_EQ(window->size(), QSize(604, 520));
}

TEST_F(GridLayoutsTest, TreeQueryPanelAndGrid)
{
    LayoutTreeQueryGrid(toolbar, tree, query, grid, window.get());
    // The tree is 250 wide and reaches the bottom margin. The panels start to its right at 2 + 250
    // + 2 = 254, and the window is 254 + 500 + 2 = 756 wide.
    EXPECT_EQ(tree->geometry(), QRect(2, 64, 250, 426));
    EXPECT_TRUE(tree->isVisibleTo(window.get()));
    EXPECT_EQ(query->geometry(), QRect(254, 64, 500, 120));
    EXPECT_EQ(grid->geometry(), QRect(254, 186, 500, 304));
    EXPECT_EQ(window->size(), QSize(756, 500));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 754, 62));
    // The grid's base colour is expected to match the window's button colour.
    EXPECT_EQ(grid->palette().color(QPalette::Base), window->palette().color(QPalette::Button));
    expectToolbarColour(toolbar);
}

TEST_F(GridLayoutsTest, TreeEntryPanelQueryPanelAndBottomControl)
{
    LayoutTreeEntry(toolbar, tree, query, entry, bottom, window.get());
    EXPECT_EQ(entry->geometry(), QRect(254, 64, 400, 150));
    EXPECT_EQ(query->geometry(), QRect(254, 216, 500, 120));
    // Widgets stack with 2 pixels between the entry and query panels and 10 pixels above the
    // bottom control: 64 + 150 + 2 = 216, then 216 + 120 + 10 = 346. The window ends 10 below the
    // bottom control, 346 + 40 + 10 = 396, and the tree fills 396 - 74 = 322.
    EXPECT_EQ(bottom->geometry(), QRect(254, 346, 300, 40));
    EXPECT_EQ(window->size(), QSize(564, 396));
    EXPECT_EQ(tree->geometry(), QRect(2, 64, 250, 322));
    EXPECT_TRUE(tree->isVisibleTo(window.get()));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 562, 62));
    expectToolbarColour(toolbar);
}

TEST_F(GridLayoutsTest, EntryPanelAndBottomControlWithoutTree)
{
    LayoutToolbarEntry(toolbar, entry, bottom, window.get());
    EXPECT_EQ(entry->geometry(), QRect(2, 64, 400, 150));
    // Without a tree the bottom control sits 10 below the entry panel: 64 + 150 + 10 = 224. The
    // window is 2 + 400 + 10 = 412 wide and 224 + 40 + 10 = 274 high.
    EXPECT_EQ(bottom->geometry(), QRect(2, 224, 300, 40));
    // As wide as the wider of the two.
    EXPECT_EQ(window->size(), QSize(412, 274));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 410, 62));
    expectToolbarColour(toolbar);
    // Widened by the user, the toolbar follows.
    window->show();
    // The window has to be shown before a resize reaches the layout, so the toolbar tracks the new
    // width, 600 - 2 = 598.
    window->resize(600, 274);
    EXPECT_EQ(toolbar->width(), 598);
}

TEST_F(GridLayoutsTest, AGridFollowsAQueryPanelThatChangedItsHeight)
{
    LayoutTreeQueryGrid(toolbar, tree, query, grid, window.get());
    // Both a taller and a shorter query panel are tried. With 200, for example, the grid moves to
    // 64 + 200 + 2 = 266 and is 500 - 10 - 266 = 224 high, while Stretch leaves the window size
    // alone.
    for (const int height : {200, 60}) {
        query->resize(query->width(), height);
        RelayoutBelowQuery(query, grid, window.get(), BelowQuery::Stretch);
        EXPECT_EQ(grid->geometry(), QRect(254, 64 + height + 2, 500, 500 - 10 - (64 + height + 2)));
        EXPECT_EQ(window->size(), QSize(756, 500));
    }
}

TEST_F(GridLayoutsTest, AnEntryWindowGrowsAndShrinksWithItsQueryPanel)
{
    LayoutTreeEntry(toolbar, tree, query, entry, bottom, window.get());
    const struct
    {
        int queryHeight;
        int bottomTop;
        int windowHeight;
    } cases[] = {{150, 376, 426}, {60, 286, 336}};
    for (const auto &c : cases) {
        query->resize(query->width(), c.queryHeight);
        RelayoutBelowQuery(query, bottom, window.get(), BelowQuery::GrowWindow);
        EXPECT_EQ(bottom->geometry(), QRect(254, c.bottomTop, 300, 40));
        EXPECT_EQ(window->size(), QSize(564, c.windowHeight));
        EXPECT_EQ(tree->height(), c.windowHeight - 74);
    }
}

TEST_F(GridLayoutsTest, ResizingTheWindowKeepsGridTreeAndToolbarAtTheEdges)
{
    LayoutTreeQueryGrid(toolbar, tree, query, grid, window.get());
    window->show();
    // After the resize the grid gains the extra room, 900 - 254 - 2 = 644 wide and 600 - 186 - 10
    // = 404 high, while the query panel keeps its size.
    window->resize(900, 600);
    EXPECT_EQ(grid->geometry(), QRect(254, 186, 644, 404));
    EXPECT_EQ(tree->geometry(), QRect(2, 64, 250, 526));
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 898, 62));
    EXPECT_EQ(query->geometry(), QRect(254, 64, 500, 120));
}

} // namespace
