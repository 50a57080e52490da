/*
 * Drives the product-picture screen and its root-folder dialog through their widgets, as
 * parameterized tests instantiated by the macro at the end. The fixture swaps the screen's static
 * picture-viewer and folder-opener hooks for lambdas that record their arguments, and restores the
 * earlier hooks in TearDown. Each screen it opens gets a root chooser that answers from
 * m_chosenRoot. Message boxes and file dialogs answer from queues the tests fill in m_seam before
 * a click, and the tests then check the messages and titles recorded there. Most tests first build
 * the tree folders, stop the screen's half-second setup timer so its root questions cannot
 * interleave, and then click a tree node to list that node's folder.
 */
#include "PictureFixture.h"
#include "ProductPictures.h"
#include "Screenshots.h"
#include "SysDao.h"
#include "TPdtDirFrm.h"
#include "TPdtRootDirEditFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Finds a child widget by object name. A missing one records a non-fatal failure carrying the name
// and returns null, so callers must check the result.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget *parent, const char *name)
{
    // Clicks only when the button was found, so a renamed button fails the test instead of
    // crashing it.
    if (auto *b = child<QAbstractButton>(parent, name))
        b->click();
}
} // namespace

class PictureWindowsTest : public PictureTest
{
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        // When the base fixture skips, the hooks are never replaced and the saved copies stay
        // empty, so TearDown has nothing to restore.
        if (IsSkipped())
            return;
        m_viewerBefore = TPdtDirFrm::Viewer();
        m_openerBefore = TPdtDirFrm::OpenFolder();
        // Records the full paths and the start index instead of opening a viewer window.
        TPdtDirFrm::Viewer() = [this](const QStringList &files, int index, QWidget *) {
            m_viewed = files;
            m_viewedIndex = index;
        };
        // Records the folder as a local path and reports success, so no file manager is started.
        TPdtDirFrm::OpenFolder() = [this](const QUrl &url) {
            m_opened << url.toLocalFile();
            return true;
        };
    }
    void TearDown() override
    {
        if (m_viewerBefore)
            TPdtDirFrm::Viewer() = m_viewerBefore;
        if (m_openerBefore)
            TPdtDirFrm::OpenFolder() = m_openerBefore;
        PictureTest::TearDown();
    }

    // The screen shown, its chooser answering with `m_chosenRoot`.
    std::unique_ptr<TPdtDirFrm> openScreen()
    {
        // The program folder contains a space and non-ASCII letters, so path handling is exercised
        // from construction onwards.
        auto screen = std::make_unique<TPdtDirFrm>(m_temp.path() + "/程序 目录");
        // Counts every run. An empty m_chosenRoot makes the chooser decline and leaves info
        // untouched; otherwise it answers that root with type 1.
        screen->SetRootChooser([this](PdtDirInfo &info, QWidget *) {
            ++m_chooserRuns;
            if (m_chosenRoot.isEmpty())
                return false;
            info.PdtRootDir = m_chosenRoot;
            info.PdtRootDirType = 1;
            return true;
        });
        screen->show();
        return screen;
    }

    // Clicks the node's line in the tree with the mouse.
    void clickNode(TPdtDirFrm &screen, const QString &code)
    {
        QTreeWidget *view = screen.TreePanel()->TreeView();
        // Expanding every branch gives each item a visible rectangle, which the click below needs.
        view->expandAll();
        ProductTreeNode *node = ProductPictures::FindNode(screen.TreePanel()->Tree(), code);
        ASSERT_NE(node, nullptr);
        QTreeWidgetItem *item = nullptr;
        // Matches on the display text in column 0; if two lines carry the node's name, the last
        // one wins.
        for (QTreeWidgetItemIterator it(view); *it; ++it)
            if ((*it)->text(0) == node->Info.Pdt_Name)
                item = *it;
        ASSERT_NE(item, nullptr);
        // Mouse events are sent to the viewport, since that widget, not the tree itself, receives
        // them.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
    }

    // A root with the folders built and stored as built.
    void builtRoot()
    {
        // Stores root m_root with the created flag and the type both at 1; the field order is
        // root, flag, type, as the loads in the tests show. An empty string from BuildTreeFolders
        // means success.
        SysDao().SavePdtDirSettings({m_root, 1, 1});
        ASSERT_EQ(ProductPictures::BuildTreeFolders(m_root, *CommonInfo::GetInstance().ProductTreeMaster()), "");
    }

    // Root the chooser answers with; empty means the chooser declines.
    QString m_chosenRoot;
    int m_chooserRuns = 0;
    QStringList m_viewed;
    // Stays -1 until the viewer hook runs.
    int m_viewedIndex = -1;
    QStringList m_opened;
    // Hooks in place before SetUp, put back in TearDown when they were set.
    TPdtDirFrm::ViewerFn m_viewerBefore;
    TPdtDirFrm::FolderOpener m_openerBefore;
};

TEST_P(PictureWindowsTest, FirstOpeningOffersARootThenBuildsTheTree)
{
    m_chosenRoot = m_root;
    // Two yes answers: one to set a root now, one to rebuild the folder structure.
    m_seam->answers = {true, true};
    auto screen = openScreen();
    QTimer *timer = screen->SetupTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(m_seam->messages.isEmpty()) << "nothing is asked before the half second";
    // Waits up to five seconds for the single-shot timer to fire and for both queued answers to be
    // used.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_seam->messages.isEmpty() && m_seam->answers.isEmpty(); }, 5000));

    EXPECT_EQ(m_seam->messages, QStringList({"question:您还未为您的商品树设定根目录,是否现在设定?",
                                             "question:您已设定了商品树图片根目录,但还未重建整个商品树目录结构,是否现在进行重建?"}));
    EXPECT_EQ(m_seam->titles, QStringList({"确认商品树根目录设定", "确认商品树目录结构重建"}));
    EXPECT_TRUE(QFileInfo(tShirtFolder()).isDir());
    const PdtDirInfo stored = SysDao().LoadPdtDirSettings();
    EXPECT_EQ(stored.PdtRootDir, m_root);
    EXPECT_EQ(stored.PdtCreateFlg, 1);
    EXPECT_EQ(stored.PdtRootDirType, 1);
}

TEST_P(PictureWindowsTest, ClickingANodeListsItsPicturesAndPreviewsTheFirstScaledToFit)
{
    builtRoot();
    // A 4:1 picture larger than any preview, a picture smaller than it, and a text file that must
    // not be listed.
    makePicture(tShirtFolder() + "/b 红's.jpg", QSize(4000, 1000));
    makePicture(tShirtFolder() + "/a 蓝.png", QSize(30, 20));
    writeText(tShirtFolder() + "/说明.txt", "x");
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    clickNode(*screen, "P0101");
    EXPECT_EQ(screen->ListedFolder(), tShirtFolder());
    // Sorted by name, so "a 蓝.png" comes first and its 30x20 picture is previewed at its own size.
    EXPECT_EQ(screen->ListedFiles(), QStringList({"a 蓝.png", "b 红's.jpg"}));
    EXPECT_EQ(screen->Preview()->pixmap().size(), QSize(30, 20));
    EXPECT_EQ(screen->ProductPanel()->Product()->PdtCode, "P0101");

    // Selecting the 4000x1000 picture scales it to the preview width; a preview 300 wide would
    // show it at 300x75.
    screen->FileList()->setCurrentRow(1);
    const QSize shown = screen->Preview()->pixmap().size();
    EXPECT_EQ(shown.width(), screen->Preview()->width());
    EXPECT_EQ(shown.height(), qRound(screen->Preview()->width() / 4.0));

    // Double-clicking the list or the preview opens the viewer on the folder's pictures.
    QListWidget *list = screen->FileList();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // The first click selects the second line and the double-click then opens the viewer on every
    // listed file, starting at index 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(m_viewed, QStringList({tShirtFolder() + "/a 蓝.png", tShirtFolder() + "/b 红's.jpg"}));
    EXPECT_EQ(m_viewedIndex, 1);
    m_viewed.clear();
    QTest::mouseDClick(screen->Preview(), Qt::LeftButton);
    EXPECT_EQ(m_viewed.size(), 2);
    SaveScreenshot(screen.get(), "TPdtDirFrm");

    // Opening the folder passes the listed folder to the opener without showing any message box.
    click(screen.get(), "btnOpenFolder");
    EXPECT_EQ(m_opened, QStringList({tShirtFolder()}));
    EXPECT_TRUE(m_seam->messages.isEmpty()) << m_seam->messages.join('\n').toStdString();
}

TEST_P(PictureWindowsTest, ARenamedProductOffersANewFolderAndKeepsTheOldOne)
{
    builtRoot();
    makePicture(tShirtFolder() + "/旧.png");
    // The doubled quote puts a literal apostrophe into the name. Reloading the master before
    // opening lets the tree show the new name, whose folder does not exist yet.
    BaseDao().ExecSql("update ProductDefine set Pdt_Name = '长 袖''s' where PdtCode = 'P0101'");
    ProductTree::ReloadMaster();
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    // One yes answer, to the question about creating the missing folder.
    m_seam->answers = {true};
    clickNode(*screen, "P0101");
    const QString renamed = m_root + "/[P]所有类别/[P01]服装/[P0101]长 袖's";
    EXPECT_EQ(m_seam->messages, QStringList({"question:此商品或类别节点图片目录不存在,是否生成这个目录?",
                                             "info:生成完毕!"}));
    EXPECT_EQ(m_seam->titles.value(0), "确认生成");
    EXPECT_TRUE(QFileInfo(renamed).isDir());
    // The folder under the old name and its picture are left in place.
    EXPECT_TRUE(QFileInfo::exists(tShirtFolder() + "/旧.png"));
    EXPECT_EQ(screen->ListedFolder(), renamed);
    EXPECT_TRUE(screen->ListedFiles().isEmpty());
}

TEST_P(PictureWindowsTest, FileOperationsAskRefuseAndKeepExistingFiles)
{
    builtRoot();
    makePicture(tShirtFolder() + "/红 衫's.png", QSize(20, 20), Qt::red);
    const QString source = m_temp.path() + "/来源 's";
    ASSERT_TRUE(QDir().mkpath(source));
    // Same name as the red picture already in the folder, with different content, so the original
    // can be compared byte for byte.
    makePicture(source + "/红 衫's.png", QSize(20, 20), Qt::blue);
    makePicture(source + "/新.jpg");
    const QByteArray before = readAll(tShirtFolder() + "/红 衫's.png");
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    clickNode(*screen, "P0101");

    m_seam->multiFileAnswers = {{source + "/红 衫's.png", source + "/新.jpg"}};
    click(screen.get(), "btnAddPictures");
    // The dialog opens showing every picture format, not only the first one listed.
    EXPECT_EQ(m_seam->shownFilters, QStringList({"所有支持的图片格式 (*.jpg *.bmp *.gif *.png)"}));
    // The existing file is kept unchanged, not overwritten, and only the new picture is copied.
    EXPECT_EQ(readAll(tShirtFolder() + "/红 衫's.png"), before);
    EXPECT_EQ(screen->ListedFiles(), QStringList({"新.jpg", "红 衫's.png"}));
    ASSERT_EQ(m_seam->messages.size(), 2);
    EXPECT_TRUE(m_seam->messages[1].contains("红 衫's.png")) << m_seam->messages[1].toStdString();

    // Delete asks first; no keeps the file.
    m_seam->messages.clear();
    m_seam->titles.clear();
    screen->FileList()->setCurrentRow(0);
    // A no answer must leave the selected file, "新.jpg" at row 0, in place.
    m_seam->answers = {false};
    click(screen.get(), "btnDeleteFile");
    EXPECT_EQ(m_seam->titles, QStringList({"确认删除"}));
    EXPECT_TRUE(QFileInfo::exists(tShirtFolder() + "/新.jpg"));

    // A custom name with a separator or an invalid character is refused.
    for (const char *bad : {"../外面", "a\\b", "红:色", ""}) {
        m_seam->messages.clear();
        child<QLineEdit>(screen.get(), "edtCustomName")->setText(QString::fromUtf8(bad));
        click(screen.get(), "btnRenameCustom");
        EXPECT_EQ(m_seam->messages.size(), 1) << bad;
        EXPECT_TRUE(m_seam->messages.value(0).startsWith("warning:")) << bad;
    }
    EXPECT_EQ(screen->ListedFiles(), QStringList({"新.jpg", "红 衫's.png"}));
    // Only the base name is replaced; the selected file keeps its ".jpg" extension.
    child<QLineEdit>(screen.get(), "edtCustomName")->setText("Tom's 正面");
    click(screen.get(), "btnRenameCustom");
    EXPECT_EQ(screen->ListedFiles(), QStringList({"Tom's 正面.jpg", "红 衫's.png"}));

    // By style: the product's full name, the chosen values and the sequence.
    child<QLineEdit>(screen.get(), "edtSequence")->setText("2");
    click(screen.get(), "btnRenameByStyle");
    EXPECT_EQ(screen->ListedFiles(), QStringList({"T恤-红色-XL[2].jpg", "红 衫's.png"}));

    m_seam->answers = {true};
    screen->FileList()->setCurrentRow(0);
    click(screen.get(), "btnDeleteFile");
    EXPECT_EQ(screen->ListedFiles(), QStringList({"红 衫's.png"}));
    EXPECT_FALSE(QFileInfo::exists(tShirtFolder() + "/T恤-红色-XL[2].jpg"));
}

// A product folder that is a link leading out of the picture root takes no
// picture, loses none and renames none: each says why.
TEST_P(PictureWindowsTest, AFolderLeadingOutOfTheRootIsNeverWritten)
{
    // Replaces the T-shirt folder with a symbolic link to a folder outside the root that already
    // holds a picture.
    builtRoot();
    const QString outside = m_temp.path() + "/外面";
    ASSERT_TRUE(QDir().mkpath(outside));
    makePicture(outside + "/旧.png");
    ASSERT_TRUE(QDir(tShirtFolder()).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, tShirtFolder()));
    const QString source = m_temp.path() + "/来源";
    ASSERT_TRUE(QDir().mkpath(source));
    makePicture(source + "/新.jpg");
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    clickNode(*screen, "P0101");
    // Messages from the node click are dropped so that only the three file operations are counted.
    m_seam->messages.clear();

    m_seam->multiFileAnswers = {{source + "/新.jpg"}};
    click(screen.get(), "btnAddPictures");
    screen->FileList()->setCurrentRow(0);
    m_seam->answers = {true};
    click(screen.get(), "btnDeleteFile");
    child<QLineEdit>(screen.get(), "edtCustomName")->setText("改名");
    click(screen.get(), "btnRenameCustom");
    ASSERT_EQ(m_seam->messages.size(), 3) << m_seam->messages.join('\n').toStdString();
    for (const QString &m : m_seam->messages)
        EXPECT_TRUE(m.startsWith("warning:") && m.contains("不在商品图片根目录")) << m.toStdString();
    // The outside folder still holds only its original picture: nothing was added, deleted or
    // renamed there.
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList({"旧.png"}));
}

TEST_P(PictureWindowsTest, RenamingByStyleForAProductWithoutStylesDoesNothing)
{
    builtRoot();
    const QString hat = m_root + "/[P]所有类别/[P02]Tom's 帽子 大";
    makePicture(hat + "/帽.png");
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    // Node P02 has no styles, so renaming by style has no values to use.
    clickNode(*screen, "P02");
    ASSERT_EQ(screen->ListedFiles(), QStringList({"帽.png"}));
    click(screen.get(), "btnRenameByStyle");
    EXPECT_EQ(screen->ListedFiles(), QStringList({"帽.png"}));
    EXPECT_TRUE(m_seam->messages.isEmpty());
}

TEST_P(PictureWindowsTest, ADifferentRootResetsTheCreatedFlagAndTheNextClickOffersTheRebuild)
{
    builtRoot();
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    m_chosenRoot = m_temp.path() + "/新 根's";
    ASSERT_TRUE(QDir().mkpath(m_chosenRoot));
    // A root different from the stored one resets the created flag to -1.
    click(screen.get(), "btnResetRoot");
    EXPECT_EQ(m_seam->messages, QStringList({"info:重新设定商品树根目录完成!"}));
    PdtDirInfo stored = SysDao().LoadPdtDirSettings();
    EXPECT_EQ(stored.PdtRootDir, m_chosenRoot);
    EXPECT_EQ(stored.PdtCreateFlg, -1);

    m_seam->messages.clear();
    // One yes answer, to the rebuild question that the -1 flag triggers on the next node click.
    m_seam->answers = {true};
    clickNode(*screen, "P0101");
    EXPECT_EQ(m_seam->messages,
              QStringList({"question:您已设定了商品树图片根目录,但还未重建整个商品树目录结构,是否现在进行重建?"}));
    EXPECT_TRUE(QFileInfo(m_chosenRoot + "/[P]所有类别/[P01]服装/[P0101]T恤").isDir());
    EXPECT_EQ(SysDao().LoadPdtDirSettings().PdtCreateFlg, 1);

    // The toolbar asks before choosing again; the same root keeps the flag.
    m_seam->messages.clear();
    m_seam->answers = {true};
    // The toolbar asks for confirmation first; the chooser then returns the same root, so the flag
    // stays at 1.
    click(screen.get(), "tbRootDir");
    EXPECT_EQ(m_seam->titles.constLast(), "确认重新设置");
    EXPECT_EQ(SysDao().LoadPdtDirSettings().PdtCreateFlg, 1);
}

TEST_P(PictureWindowsTest, AMissingRootIsReportedOnceAndTheSharedSettingKept)
{
    const QString gone = m_temp.path() + "/网络 盘's/图片";
    // Stores a root that does not exist, as when the shared setting points at a folder missing on
    // this computer.
    SysDao().SavePdtDirSettings({gone, 1, 1});
    auto screen = openScreen();
    screen->SetupTimer()->stop();
    EXPECT_EQ(m_seam->messages,
              QStringList({"warning:您设定商品图片根目录检测失败,请检查是否已被移除,并重新进行设定!"}));
    // The screen works with an empty root for this run while the stored setting is left alone.
    EXPECT_EQ(screen->Settings().PdtRootDir, "");
    // m_chosenRoot is empty here, so the chooser declines.
    screen->SetupCheck(); // declined: nothing written
    EXPECT_EQ(SysDao().LoadPdtDirSettings().PdtRootDir, gone);
    EXPECT_EQ(SysDao().LoadPdtDirSettings().PdtCreateFlg, 1);

    m_seam->messages.clear();
    screen->hide();
    // Showing the screen again does not repeat the missing-root warning.
    screen->show();
    screen->SetupTimer()->stop();
    EXPECT_TRUE(m_seam->messages.isEmpty());

    // Nothing to view, nothing to open.
    click(screen.get(), "tbView");
    click(screen.get(), "btnAddPictures");
    click(screen.get(), "btnOpenFolder");
    EXPECT_EQ(m_seam->messages, QStringList({"info:当前无可查看对象!", "warning:当前商品节点图片目录不存在！",
                                             "warning:当前商品节点图片目录不存在！"}));
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_P(PictureWindowsTest, RootDialogOffersTheProgramFolderOrACustomOne)
{
    const QString program = m_temp.path() + "/程序 's";
    TPdtRootDirEditFrm dialog(program);
    // Default settings select the program folder, and both path boxes are read-only.
    dialog.Prepare({});
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbProgramDir")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "edtProgramDir")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>(&dialog, "edtCustomDir")->isReadOnly());
    child<QLineEdit>(&dialog, "edtProgramDir")->clear();
    click(&dialog, "btnGenerate");
    // Generate refills the cleared box with the program folder in native separators; the chosen
    // root stays in '/' form.
    EXPECT_EQ(child<QLineEdit>(&dialog, "edtProgramDir")->text(), QDir::toNativeSeparators(program));
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.ChosenRoot(), program);
    EXPECT_EQ(dialog.ChosenType(), 0);

    // A custom-type setting selects the custom button, and the custom box starts empty.
    dialog.Prepare({"/x", 1, 1});
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rbCustomDir")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&dialog, "edtCustomDir")->text(), "");
    // Confirming with an empty custom folder warns and fails.
    EXPECT_FALSE(dialog.Confirm());
    EXPECT_EQ(m_seam->messages, QStringList({"warning:您选择了自定义目录,但是目录为空!"}));
    m_seam->fileAnswers = {m_root};
    // The folder dialog is answered with m_root; the seam records its title behind a "folder:"
    // prefix.
    click(&dialog, "btnBrowse");
    EXPECT_EQ(m_seam->messages.constLast(), "folder:选择文件夹");
    SaveScreenshot(&dialog, "TPdtRootDirEditFrm");
    EXPECT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.ChosenRoot(), m_root);
    EXPECT_EQ(dialog.ChosenType(), 1);
}

LUMORA_CATALOGUE_ENGINES(PictureWindowsTest);
