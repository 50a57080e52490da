/*
 * Manages the folders of product pictures. Each tree node gets a folder named "[code]name", nested
 * as in the tree below a root. BuildFolders creates these folders recursively, and only after
 * checking that each path resolves inside the root. Other functions list, add, rename and delete
 * picture files. Settings reads and writes the folder settings through SysDao and hides a stored
 * root that no longer exists.
 */
#include "ProductPictures.h"

#include "CommonInfo.h"
#include "ProductTree.h"
#include "ProductTreeNode.h"
#include "SysDao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace ProductPictures {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Trailing slashes are stripped, except for a lone "/", so joining never doubles them: "C:\Pics\"
// becomes "C:/Pics", then "C:/Pics/x".
QString joined(const QString &folder, const QString &name)
{
    QString base = QDir::fromNativeSeparators(folder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + name;
}

// `path` made absolute with its existing part resolved, symbolic links and
// ".." included, as the system will follow it, and the part still to be made
// appended; empty when the existing part cannot be resolved (a link to
// nothing).
QString resolved(const QString &path)
{
    // Made absolute by hand: QFileInfo would take ".." away by its letters.
    const QString given = QDir::fromNativeSeparators(path);
    QString existing = QDir::isAbsolutePath(given) ? given : QDir::currentPath() + QLatin1Char('/') + given;
    while (existing.size() > 1 && existing.endsWith(QLatin1Char('/')))
        existing.chop(1);
    QStringList rest;
    // The deepest part that exists; a link counts even when it leads nowhere,
    // so that it is resolved (and refused) rather than written through.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // At the top of the path (as in "/abc", whose slash is at 0) the remaining name joins the
        // rest, and the search stops at "/".
        if (slash <= 0) {
            rest.prepend(existing.mid(1));
            existing = QStringLiteral("/");
            break;
        }
        rest.prepend(existing.mid(slash + 1));
        existing = existing.left(slash);
    }
    // canonicalFilePath follows the links and ".." of the existing part. It is empty when that
    // part cannot be resolved, such as a link to nothing kept by the loop above.
    const QString base = QFileInfo(existing).canonicalFilePath();
    if (base.isEmpty())
        return {};
    // cleanPath folds "." and ".." in the part not yet made, which has no links to follow.
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest.join(QLatin1Char('/')));
}

// `folder` resolved (see resolved()) when it lies inside the root, read both
// as the system follows it and with its ".." taken away by their letters
// (as some file functions do); else empty.
QString insideRoot(const QString &root, const QString &folder)
{
    if (!RootIsSet(root))
        return {};
    const QString base = resolved(root);
    if (base.isEmpty())
        return {};
    // The trailing slash stops "/pics2" from counting as inside "/pics"; a root of "/" already
    // ends in one.
    const QString prefix = base == QLatin1String("/") ? base : base + QLatin1Char('/');
    const auto inside = [&](const QString &path) { return !path.isEmpty() && (path == base || path.startsWith(prefix)); };
    const QString followed = resolved(folder);
    // Example: root "/pics", folder "/pics/link/../x" where link points elsewhere. The byLetters
    // reading gives "/pics/x", but followed goes to the parent of the link's target, so the folder
    // is refused.
    const QString byLetters = resolved(QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(folder))));
    return inside(followed) && inside(byLetters) ? followed : QString();
}

QString buildBelow(const QString &root, const QString &parentFolder, const ProductTreeNode *node)
{
    const QString folder = joined(parentFolder, FolderName(node->Info));
    // The folder made is the very path that was checked.
    const QString checked = insideRoot(root, folder);
    if (checked.isEmpty())
        return FolderRefusal(root, folder);
    // mkpath also makes missing parents, and succeeds when the folder already exists.
    if (!QDir().mkpath(checked))
        return QStringLiteral("无法建立图片目录: %1").arg(native(folder));
    // The first failure stops the walk; folders already made stay.
    for (int i = 0; i < node->ChildCount(); ++i) {
        const QString failure = buildBelow(root, folder, node->Child(i));
        if (!failure.isEmpty())
            return failure;
    }
    return {};
}

// Searches depth first and returns the first node in pre-order with that code.
ProductTreeNode *findBelow(ProductTreeNode *node, const QString &code)
{
    if (node->Info.PdtCode == code)
        return node;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (ProductTreeNode *found = findBelow(node->Child(i), code))
            return found;
    return nullptr;
}

QString extensionOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// The roots found missing in this run (the message shows once per root).
QSet<QString> &reportedRoots()
{
    static QSet<QString> roots;
    return roots;
}

} // namespace

bool RootIsSet(const QString &root)
{
    // A blank root and "0" both count as not set.
    const QString r = root.trimmed();
    return !r.isEmpty() && r != QLatin1String("0");
}

QString FolderName(const PdtDefineInfo &info)
{
    return QLatin1Char('[') + info.PdtCode + QLatin1Char(']') + info.Pdt_Name;
}

QString NodePath(const ProductTreeNode *node)
{
    QStringList names;
    // Walks up to the tree's top node, so the path starts with that node's own folder.
    for (const ProductTreeNode *n = node; n; n = n->Parent())
        names.prepend(FolderName(n->Info));
    return names.join(QLatin1Char('/'));
}

QString NodeFolder(const QString &root, const ProductTreeNode *node)
{
    if (!RootIsSet(root) || !node)
        return {};
    return joined(root, NodePath(node));
}

QString NodeFolder(const QString &root, const QString &code)
{
    // Looks in the session's master tree; with no master tree the result is empty.
    const std::shared_ptr<ProductTree> master = CommonInfo::GetInstance().ProductTreeMaster();
    if (!master)
        return {};
    return NodeFolder(root, FindNode(*master, code));
}

ProductTreeNode *FindNode(const ProductTree &tree, const QString &code)
{
    return tree.RootNode() ? findBelow(tree.RootNode(), code) : nullptr;
}

QString BuildFolders(const QString &root, const ProductTreeNode *node)
{
    if (!RootIsSet(root) || !node)
        return QStringLiteral("商品图片根目录未设定!");
    // A top node goes directly below the root, and any other node below its parent's path.
    // buildBelow checks each folder against the root again.
    QString parentFolder = root;
    if (node->Parent())
        parentFolder = joined(root, NodePath(node->Parent()));
    return buildBelow(root, parentFolder, node);
}

QString FolderRefusal(const QString &root, const QString &folder)
{
    // Gives a message only when the folder does not resolve inside the root; otherwise it returns
    // empty.
    if (insideRoot(root, folder).isEmpty())
        return QStringLiteral("图片目录\"%1\"不在商品图片根目录\"%2\"之内(编码或名称含有路径，或目录是指向别处的链接)，"
                              "不能在那里建立目录或写入图片!")
            .arg(native(folder), native(root));
    return {};
}

QString BuildTreeFolders(const QString &root, const ProductTree &tree)
{
    return BuildFolders(root, tree.RootNode());
}

QStringList PictureNameFilters()
{
    return {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.gif"),
            QStringLiteral("*.bmp")};
}

bool IsPictureName(const QString &fileName)
{
    // pattern.mid(2) strips "*." for comparison with the lower-cased suffix, so "PHOTO.JPG" counts
    // while "a.jpeg" does not.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const QString &pattern : PictureNameFilters())
        if (pattern.mid(2) == suffix)
            return true;
    return false;
}

QStringList PictureFiles(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // Name filters of QDir match regardless of case unless told otherwise.
    return QDir(folder).entryList(PictureNameFilters(), QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

QString FileNameRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("文件名称不能为空!");
    // The characters refused by Windows file names, plus control characters; "." and ".." are
    // refused below because they name folders.
    static const QString invalid = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (invalid.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("文件名称\"%1\"不能包含以下字符: / \\ : * ? \" < > | 及控制字符!")
                .arg(name);
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("文件名称\"%1\"无效!").arg(name);
    return {};
}

QString StyleFileName(const PdtDefineInfo &product, const QString &styleSuffix,
                      const QString &sequence, const QString &fileName)
{
    const QString full = product.Pdt_FullName.trimmed();
    // A blank or "0" full name falls back to Pdt_Name. Example: name "Coat", suffix "-Red",
    // sequence "2" and file "a.JPG" give "Coat-Red[2].JPG".
    const QString name = (full.isEmpty() || full == QLatin1String("0")) ? product.Pdt_Name : full;
    return name + styleSuffix + QLatin1Char('[') + sequence + QLatin1Char(']') + extensionOf(fileName);
}

QString CustomFileName(const QString &name, const QString &fileName)
{
    return name + extensionOf(fileName);
}

AddResult AddPictures(const QString &folder, const QStringList &sourceFiles)
{
    AddResult result;
    for (const QString &source : sourceFiles) {
        const QString name = QFileInfo(source).fileName();
        const QString target = joined(folder, name);
        // A link in its place, even one leading nowhere, is never written through.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            result.Kept << name;
            continue;
        }
        QFile file(source);
        // QFile::copy does not overwrite an existing target; each failure adds a message with the
        // reason to Failures.
        if (file.copy(target))
            result.Copied << name;
        else
            result.Failures << QStringLiteral("复制文件\"%1\"失败: %2").arg(native(source), file.errorString());
    }
    return result;
}

QString RenamePicture(const QString &folder, const QString &fileName, const QString &newName)
{
    const QString refusal = FileNameRefusal(newName);
    if (!refusal.isEmpty())
        return refusal;
    // Renaming to the same name succeeds without touching the file.
    if (newName == fileName)
        return {};
    const QString from = joined(folder, fileName);
    const QString to = joined(folder, newName);
    // A name differing only in case is the same file on some file systems.
    if (QFileInfo::exists(to) && newName.compare(fileName, Qt::CaseInsensitive) != 0)
        return QStringLiteral("重命名文件\"%1\"失败: 已有同名文件\"%2\"!").arg(native(from), newName);
    // A change of case alone, such as "a.JPG" to "a.jpg", reaches this rename even when the target
    // seems to exist.
    QFile file(from);
    if (!file.rename(to))
        return QStringLiteral("重命名文件\"%1\"失败: %2").arg(native(from), file.errorString());
    return {};
}

QString DeletePicture(const QString &folder, const QString &fileName)
{
    const QString path = joined(folder, fileName);
    QFile file(path);
    if (!file.remove())
        return QStringLiteral("删除文件\"%1\"失败: %2").arg(native(path), file.errorString());
    return {};
}

Settings::Settings(SysDao &dao) : m_dao(dao) {}

PdtDirInfo Settings::Read(bool *reportMissing)
{
    if (reportMissing)
        *reportMissing = false;
    PdtDirInfo info = m_dao.LoadPdtDirSettings();
    m_missingRoot.clear();
    // A root that is set but is not a folder is remembered in m_missingRoot and blanked in the
    // returned info, with PdtCreateFlg -1. It is reported once per root per run, across all
    // Settings objects, and the mutex guards the shared set.
    if (RootIsSet(info.PdtRootDir) && !QFileInfo(info.PdtRootDir).isDir()) {
        m_missingRoot = info.PdtRootDir;
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        if (!reportedRoots().contains(m_missingRoot)) {
            reportedRoots().insert(m_missingRoot);
            if (reportMissing)
                *reportMissing = true;
        }
        info.PdtRootDir.clear();
        info.PdtCreateFlg = -1;
    }
    return info;
}

void Settings::Write(const PdtDirInfo &info)
{
    // While the root is marked missing, a write without a root is skipped, so saving the blanked
    // settings never erases the stored root. A completed write clears the mark.
    if (!m_missingRoot.isEmpty() && !RootIsSet(info.PdtRootDir))
        return;
    m_dao.SavePdtDirSettings(info);
    m_missingRoot.clear();
}

} // namespace ProductPictures
