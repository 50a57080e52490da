#pragma once

#include "SettingsInfo.h"
#include "StyleChoice.h"

#include <QString>
#include <QStringList>

class ProductTree;
class ProductTreeNode;
class SysDao;
struct PdtDefineInfo;

// Product pictures are plain files in a folder tree below a picture root that
// mirrors the product tree: one folder "[" + code + "]" + name per node, from
// the tree's root "[P]所有类别" down, joined by "/". Every path is absolute;
// the working directory is never changed. Operations that touch the disk
// return an empty text on success, else a message naming the file or folder.
namespace ProductPictures {

// True when `root` names a root folder ("" and "0" mean not set).
bool RootIsSet(const QString &root);

// "[" + PdtCode + "]" + Pdt_Name, e.g. [P01]服装.
QString FolderName(const PdtDefineInfo &info);
// The folder names from the tree's root down to `node`, joined by "/",
// e.g. [P]所有类别/[P01]服装/[P0101]T恤.
QString NodePath(const ProductTreeNode *node);
// root + "/" + NodePath(node); empty when the root is not set or no node.
QString NodeFolder(const QString &root, const ProductTreeNode *node);
// The folder of the product or category `code` in the session's master tree;
// empty when the root is not set, there is no master tree or no such node.
QString NodeFolder(const QString &root, const QString &code);

// The node with this code (the root for "P"), or null.
ProductTreeNode *FindNode(const ProductTree &tree, const QString &code);

// Why nothing may be created or written in `folder`: empty when the folder,
// with every symbolic link and ".." of the part that exists resolved, lies
// inside (or is) the picture root `root`; else a message naming both.
QString FolderRefusal(const QString &root, const QString &folder);

// Creates the folders of `node` and of every node below it under `root`
// (missing parents too). A folder that would not lie inside the root
// (FolderRefusal) is refused with nothing made there.
QString BuildFolders(const QString &root, const ProductTreeNode *node);
// The folders of the whole tree.
QString BuildTreeFolders(const QString &root, const ProductTree &tree);

// The name patterns of picture files (matched regardless of case).
QStringList PictureNameFilters();
// True when `fileName` has a picture extension.
bool IsPictureName(const QString &fileName);
// The names (not paths) of the picture files in `folder`, sorted by name.
QStringList PictureFiles(const QString &folder);

// Why `name` cannot be a file name (empty, "/" or "\", one of : * ? " < > |
// or a control character), or empty when it can.
QString FileNameRefusal(const QString &name);
// The style name form: full name (the short name when it is not set) +
// style suffix + "[" + sequence + "]" + "." + the extension of `fileName`.
QString StyleFileName(const PdtDefineInfo &product, const QString &styleSuffix,
                      const QString &sequence, const QString &fileName);
// The free form: `name` + "." + the extension of `fileName`.
QString CustomFileName(const QString &name, const QString &fileName);

// What AddPictures did with each chosen file.
struct AddResult
{
    QStringList Copied;
    // Names that already were in the folder: the existing files are kept.
    QStringList Kept;
    // One message per file that could not be copied.
    QStringList Failures;
};
// Copies each file into `folder` under its own name, never overwriting nor
// writing through a symbolic link.
AddResult AddPictures(const QString &folder, const QStringList &sourceFiles);
// Renames `fileName` in `folder` to `newName` (checked as a file name first);
// an existing file of the new name is never replaced. The same name is no change.
QString RenamePicture(const QString &folder, const QString &fileName, const QString &newName);
// Deletes `fileName` from `folder`.
QString DeletePicture(const QString &folder, const QString &fileName);

// The picture settings as this computer sees them. A stored root whose folder
// does not exist here reads as not set (created flag -1) for this run, and
// writing the settings back while it stays unset keeps the stored ones, so a
// folder missing on one computer of a shared database is not wiped for the
// others. The missing root is reported once per run.
class Settings
{
public:
    explicit Settings(SysDao &dao);

    // Reads the stored settings. `reportMissing` (optional) becomes true the
    // first time in this run that the stored root is found missing.
    PdtDirInfo Read(bool *reportMissing = nullptr);
    // Stores `info`, unless the root is still the unset stand-in of a missing
    // root, which keeps the stored settings.
    void Write(const PdtDirInfo &info);
    // The stored root when it is missing here, else empty.
    const QString &MissingRoot() const { return m_missingRoot; }

private:
    SysDao &m_dao;
    QString m_missingRoot;
};

} // namespace ProductPictures
