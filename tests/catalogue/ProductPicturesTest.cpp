/*
 * Tests the picture helpers without any window: path building, folder creation, listing, naming,
 * copying, renaming, deleting, root confinement and stored settings, plus PictureLoader's preview
 * sizing. Most tests are tables checked case by case. The file functions return an empty string on
 * success and otherwise a message that names the file or folder involved, so the tests check both
 * that text and the disk. One test runs the calls as an ordinary user against a read-only folder,
 * and the confinement tests build symbolic links inside and outside the root.
 */
#include "PictureFixture.h"
#include "PictureLoader.h"
#include "ProductPictures.h"
#include "ProductTreeNode.h"
#include "SysDao.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace PP = ProductPictures;

// Adds nothing to PictureTest; it exists so the tests get their own name and instantiation.
class ProductPicturesTest : public PictureTest
{
};

TEST_P(ProductPicturesTest, NodeFolderFollowsTheTreeFromTheRootNode)
{
    // Each folder is "[code]name" for every node from the root node down. A trailing slash or
    // native separators in the root give the same path. An unknown code, an empty root and the
    // root "0" give an empty string.
    const struct
    {
        QString root;
        QString code;
        QString folder;
    } cases[] = {
        {m_root, "P0101", m_root + "/[P]所有类别/[P01]服装/[P0101]T恤"},
        {m_root, "P01", m_root + "/[P]所有类别/[P01]服装"},
        {m_root, "P", m_root + "/[P]所有类别"},
        {m_root, "P02", m_root + "/[P]所有类别/[P02]Tom's 帽子 大"},
        {m_root + "/", "P01", m_root + "/[P]所有类别/[P01]服装"},
        {QDir::toNativeSeparators(m_root), "P01", m_root + "/[P]所有类别/[P01]服装"},
        {m_root, "P09", ""},
        {"", "P01", ""},
        {"0", "P01", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PP::NodeFolder(c.root, c.code), c.folder) << c.root.toStdString() << " " << c.code.toStdString();
}

TEST_P(ProductPicturesTest, BuildingMakesTheSubtreeOrTheWholeTreeWithoutChangingTheWorkingDirectory)
{
    const QString workingDir = QDir::currentPath();
    const ProductTree &tree = *CommonInfo::GetInstance().ProductTreeMaster();
    const QString all = m_root + "/[P]所有类别";

    // Building under P01 makes only that subtree, so its sibling P02 gets no folder.
    EXPECT_EQ(PP::BuildFolders(m_root, PP::FindNode(tree, "P01")), "");
    EXPECT_TRUE(QFileInfo(tShirtFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(all + "/[P02]Tom's 帽子 大"));
    // Checked after each build so that creating folders never changes the process's working
    // directory.
    EXPECT_EQ(QDir::currentPath(), workingDir);

    EXPECT_EQ(PP::BuildTreeFolders(m_root, tree), "");
    EXPECT_TRUE(QFileInfo(all + "/[P02]Tom's 帽子 大").isDir());
    EXPECT_EQ(QDir::currentPath(), workingDir);
    // Building again over existing folders is no failure.
    EXPECT_EQ(PP::BuildTreeFolders(m_root, tree), "");
    // An empty root gives a message rather than folders.
    EXPECT_NE(PP::BuildTreeFolders("", tree), "");
}

TEST_P(ProductPicturesTest, PictureFilesAreTheFourKindsInAnyCaseSortedByName)
{
    const QString folder = m_root + "/一 个's";
    // A directory named like a picture must not be listed.
    ASSERT_TRUE(QDir().mkpath(folder + "/子目录.png"));
    for (const char *name : {"b 图.JPG", "a.png", "c.Gif", "说明.txt", "d.bmp", "e.jpeg", "Tom's 1.jpg"})
        writeText(folder + "/" + QString::fromUtf8(name), "x");
    // Extensions match in any letter case, ".jpeg" is not one of the four kinds, and the order
    // ignores case: "Tom's 1.jpg" follows "d.bmp".
    EXPECT_EQ(PP::PictureFiles(folder), QStringList({"a.png", "b 图.JPG", "c.Gif", "d.bmp", "Tom's 1.jpg"}));
    EXPECT_EQ(PP::PictureFiles(m_root + "/missing"), QStringList());
    EXPECT_EQ(PP::PictureFiles(""), QStringList());
}

TEST_P(ProductPicturesTest, NamesByStyleOrByACheckedCustomName)
{
    const ProductTree &tree = *CommonInfo::GetInstance().ProductTreeMaster();
    PdtDefineInfo shirt = PP::FindNode(tree, "P0101")->Info;
    // Full name, style values, then the sequence in brackets, with the source file's extension.
    EXPECT_EQ(PP::StyleFileName(shirt, "-红色-XL", "1", "IMG 0001.jpg"), "T恤-红色-XL[1].jpg");
    // Only the text after the last dot is kept, and its case is kept too: "a.b.PNG" gives ".PNG".
    EXPECT_EQ(PP::StyleFileName(shirt, "-红色-XL", "12", "a.b.PNG"), "T恤-红色-XL[12].PNG");
    shirt.Pdt_FullName = "0";
    shirt.Pdt_Name = "短袖";
    // A full name of "0" falls back to Pdt_Name.
    EXPECT_EQ(PP::StyleFileName(shirt, "-红色", "2", "x.gif"), "短袖-红色[2].gif");
    EXPECT_EQ(PP::CustomFileName("Tom's 红 衬衫", "IMG.bmp"), "Tom's 红 衬衫.bmp");

    const struct
    {
        QString name;
        bool refused;
    } cases[] = {
        {"Tom's 红 衬衫", false}, {"T恤-红色[1]", false}, {"", true},     {"   ", true},
        {"a/b", true},            {"a\\b", true},        {"a:b", true},  {"a*", true},
        {"a?", true},             {"a\"b", true},        {"<a>", true},  {"a|b", true},
        {"a\tb", true},           {QString("a") + QChar(0x7f), true},    {"..", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!PP::FileNameRefusal(c.name).isEmpty(), c.refused) << c.name.toStdString();
    // The refusal message quotes the name that was given.
    EXPECT_TRUE(PP::FileNameRefusal("a/b").contains("a/b"));
}

TEST_P(ProductPicturesTest, CopyKeepsAnExistingNameRenameAndDeleteActOnTheFolder)
{
    const QString source = m_root + "/来源 Tom's";
    const QString folder = m_root + "/目标";
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeText(source + "/红 衫's.jpg", "new");
    writeText(source + "/新.png", "png");
    writeText(folder + "/红 衫's.jpg", "old");

    // The results are split three ways: copied, kept because the name already exists, and
    // failures, here the missing "无.png".
    const PP::AddResult added = PP::AddPictures(folder, {source + "/红 衫's.jpg", source + "/新.png", source + "/无.png"});
    EXPECT_EQ(added.Copied, QStringList({"新.png"}));
    EXPECT_EQ(added.Kept, QStringList({"红 衫's.jpg"}));
    ASSERT_EQ(added.Failures.size(), 1);
    EXPECT_TRUE(added.Failures[0].contains("无.png"));
    EXPECT_EQ(readAll(folder + "/红 衫's.jpg"), "old");

    // A rename never replaces another file; the same name is no change.
    const QString clash = PP::RenamePicture(folder, "新.png", "红 衫's.jpg");
    EXPECT_TRUE(clash.contains("新.png")) << clash.toStdString();
    EXPECT_EQ(readAll(folder + "/红 衫's.jpg"), "old");
    EXPECT_EQ(PP::RenamePicture(folder, "新.png", "新.png"), "");
    // A target with "../" is refused, and nothing appears in the parent folder.
    EXPECT_FALSE(PP::RenamePicture(folder, "新.png", "../逃.png").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_root + "/逃.png"));
    EXPECT_EQ(PP::RenamePicture(folder, "新.png", "T恤-红色-XL[1].png"), "");
    EXPECT_EQ(readAll(folder + "/T恤-红色-XL[1].png"), "png");

    EXPECT_EQ(PP::DeletePicture(folder, "T恤-红色-XL[1].png"), "");
    EXPECT_EQ(PP::PictureFiles(folder), QStringList({"红 衫's.jpg"}));
    // Deleting a missing file returns a message that names it.
    EXPECT_TRUE(PP::DeletePicture(folder, "没有.png").contains("没有.png"));
}

// The operating system's refusals reach the user with the file's name. Runs as
// an ordinary user, since the folder's permissions mean nothing to root.
TEST_P(ProductPicturesTest, FailuresInAReadOnlyFolderNameTheFile)
{
    const QString source = m_root + "/来源";
    const QString folder = m_root + "/只读 Tom's";
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeText(source + "/新 图's.png", "png");
    writeText(folder + "/旧 图's.jpg", "jpg");
    // Hands the temporary tree to the unprivileged account, then removes write permission from the
    // folder.
    Unprivileged::HandOver(m_temp.path());
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    // Runs the four calls as that user and brings back their results as UTF-8 text, one line per
    // call.
    const QByteArray seen = Unprivileged::Run([&] {
        QStringList out;
        out << PP::AddPictures(folder, {source + "/新 图's.png"}).Failures.join("|");
        out << PP::RenamePicture(folder, "旧 图's.jpg", "改名.jpg");
        out << PP::DeletePicture(folder, "旧 图's.jpg");
        // The folder is used as the root here, so the first folder that cannot be made is
        // "[P]所有类别".
        out << PP::BuildFolders(folder, CommonInfo::GetInstance().ProductTreeMaster()->RootNode());
        return out.join('\n').toUtf8();
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    const QStringList lines = QString::fromUtf8(seen).split('\n');
    ASSERT_EQ(lines.size(), 4) << seen.toStdString();
    EXPECT_TRUE(lines[0].contains("新 图's.png")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("旧 图's.jpg")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("旧 图's.jpg")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("[P]所有类别")) << lines[3].toStdString();
    // The refused rename and delete leave the old picture, and the refused copy adds nothing.
    EXPECT_EQ(PP::PictureFiles(folder), QStringList({"旧 图's.jpg"}));
}

TEST_P(ProductPicturesTest, PreviewSizeFitsTheAreaKeepingTheAspect)
{
    const struct
    {
        QSize picture, area, fit;
    } cases[] = {
        {{40, 30}, {300, 200}, {40, 30}},        // smaller: own size
        {{300, 200}, {300, 200}, {300, 200}},    // exactly the area
        {{5472, 3648}, {300, 300}, {300, 200}},  // wider picture: the width fills
        {{3648, 5472}, {300, 300}, {200, 300}},  // taller picture: the height fills
        {{1000, 100}, {200, 300}, {200, 20}},
        {{301, 10}, {300, 200}, {300, 10}},
        {{10, 1000}, {300, 200}, {2, 200}},
        {{0, 0}, {300, 200}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureLoader::FitSize(c.picture, c.area), c.fit) << c.picture.width() << "x" << c.picture.height();
}

TEST_P(ProductPicturesTest, ARootMissingHereIsUnsetForTheRunAndTheStoredSettingIsKept)
{
    SysDao dao;
    const QString gone = m_root + "/别的电脑上的 目录";
    dao.SavePdtDirSettings({gone, 1, 1});

    PP::Settings settings(dao);
    bool report = false;
    // A missing root is reported, read as empty with flag -1, and remembered as MissingRoot.
    const PdtDirInfo seen = settings.Read(&report);
    EXPECT_TRUE(report);
    EXPECT_EQ(seen.PdtRootDir, "");
    EXPECT_EQ(seen.PdtCreateFlg, -1);
    EXPECT_EQ(settings.MissingRoot(), gone);
    // Writing the unset stand-in back keeps what the other computers use.
    settings.Write(seen);
    EXPECT_EQ(dao.LoadPdtDirSettings().PdtRootDir, gone);
    EXPECT_EQ(dao.LoadPdtDirSettings().PdtCreateFlg, 1);

    // Reported once per run.
    PP::Settings again(dao);
    again.Read(&report);
    EXPECT_FALSE(report);
    EXPECT_EQ(again.MissingRoot(), gone);

    // A root chosen here replaces it.
    again.Write({m_root, -1, 1});
    const PdtDirInfo stored = dao.LoadPdtDirSettings();
    EXPECT_EQ(stored.PdtRootDir, m_root);
    EXPECT_EQ(stored.PdtCreateFlg, -1);
    EXPECT_EQ(stored.PdtRootDirType, 1);
    const PdtDirInfo present = PP::Settings(dao).Read(&report);
    EXPECT_FALSE(report);
    EXPECT_EQ(present.PdtRootDir, m_root);
}

// Nothing is made or written where a folder does not lead inside the picture
// root once resolved: ".." in its letters, a symbolic link inside the root
// that leads out (to a folder or to nothing). A link that stays inside is
// followed.
TEST_P(ProductPicturesTest, FoldersThatLeadOutOfTheRootAreRefused)
{
    const QString outside = m_temp.path() + "/外面";
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(m_root + "/里面/深"));
    // Three links inside the root: one leading out, one leading back inside, and one broken.
    ASSERT_TRUE(QFile::link(outside, m_root + "/出口"));
    ASSERT_TRUE(QFile::link(m_root + "/里面", m_root + "/近路"));
    ASSERT_TRUE(QFile::link(m_temp.path() + "/没有", m_root + "/断链"));
    const struct
    {
        QString folder;
        bool inside;
    } cases[] = {
        {m_root, true},
        {m_root + "/", true},
        {m_root + "/[P]所有类别/[P01]服装", true},
        {m_root + "/里面/深/新", true},
        {m_root + "/近路/深", true},
        {m_root + "/近路/../里面", true},
        {m_root + "/出口/../里面", false},  // by its letters inside, as followed outside
        {m_root + "/../外面", false},
        {m_root + "/[P01]/../../外面", false},
        {m_root + "/出口", false},
        {m_root + "/出口/[P01]服装", false},
        {m_root + "/断链/[P01]服装", false},
        {outside, false},
        {m_root + " 2", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PP::FolderRefusal(m_root, c.folder).isEmpty(), c.inside) << c.folder.toStdString();
    EXPECT_TRUE(PP::FolderRefusal(m_root, m_root + "/出口").contains("出口"));
    // An empty root refuses every folder.
    EXPECT_FALSE(PP::FolderRefusal("", m_root).isEmpty());

    // Building the tree through a link that leads out makes nothing there.
    ASSERT_TRUE(QFile::link(outside, m_root + "/[P]所有类别"));
    const ProductTree &tree = *CommonInfo::GetInstance().ProductTreeMaster();
    EXPECT_FALSE(PP::BuildTreeFolders(m_root, tree).isEmpty());
    EXPECT_FALSE(PP::BuildFolders(m_root, PP::FindNode(tree, "P01")).isEmpty());
    EXPECT_TRUE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A picture is never copied through a link standing in its place.
    const QString source = m_temp.path() + "/来源";
    ASSERT_TRUE(QDir().mkpath(source));
    writeText(source + "/图.png", "png");
    // The destination name is already a link to a file outside the root; copying there is refused.
    ASSERT_TRUE(QFile::link(outside + "/图.png", m_root + "/里面/图.png"));
    const PP::AddResult added = PP::AddPictures(m_root + "/里面", {source + "/图.png"});
    EXPECT_TRUE(added.Copied.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside + "/图.png"));
}

// A code typed with path parts, stored before codes were checked, makes no
// folder outside the root.
TEST_P(ProductPicturesTest, ACodeWithPathPartsMakesNoFolderOutsideTheRoot)
{
    const QString escape = m_temp.path() + "/逃]逃";
    ProductTree &tree = *CommonInfo::GetInstance().ProductTreeMaster();
    // A code with ".." parts added under P01 would lead its folder to `escape` if the path were
    // used as written.
    ProductTreeNode *bad = tree.AddChildNode(PP::FindNode(tree, "P01"), "逃", "逃", "x/../../../../逃", QString(), true, {});
    const QString failure = PP::BuildFolders(m_root, bad);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(failure.contains("逃")) << failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(escape));
    EXPECT_FALSE(PP::BuildTreeFolders(m_root, tree).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(escape));
    // Removes the node so the shared tree is unchanged for later tests.
    tree.RemoveNode(bad);
}

LUMORA_CATALOGUE_ENGINES(ProductPicturesTest);
