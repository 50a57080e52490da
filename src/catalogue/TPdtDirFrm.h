#pragma once

#include "ProductPictures.h"
#include "SysDao.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QUrl;
class PictureToolbar;
class ProductTreeNode;
class TPdtTreeFrm;
class TQryFrm;

// The picture management screen ("商品图片管理"): builds the picture folders
// of the product tree below the picture root, lists the pictures of the
// clicked node's folder with a preview, adds, deletes and renames them (by the
// chosen style or by a typed name), and opens the viewer on them. It holds
// nothing but the current settings; every file operation acts on the disk at once.
class TPdtDirFrm : public QDialog
{
    Q_OBJECT
public:
    // `programFolder` is the folder the root dialog offers as the program's own.
    explicit TPdtDirFrm(const QString &programFolder, QWidget *parent = nullptr);
    ~TPdtDirFrm() override;

    // Opens the viewer on `files` at `index`; replaceable for tests.
    using ViewerFn = std::function<void(const QStringList &files, int index, QWidget *parent)>;
    static ViewerFn &Viewer();
    // Opens a folder in the system's file browser; replaceable for tests.
    using FolderOpener = std::function<bool(const QUrl &folder)>;
    static FolderOpener &OpenFolder();
    // Lets the user choose a root for `info` (root and type); true when
    // confirmed. By default the root folder dialog; replaceable for tests.
    using RootChooser = std::function<bool(PdtDirInfo &info, QWidget *parent)>;
    void SetRootChooser(RootChooser chooser) { m_chooseRoot = std::move(chooser); }

    // The settings as this screen holds them.
    const PdtDirInfo &Settings() const { return m_info; }
    // The folder the file list shows (empty: none).
    const QString &ListedFolder() const { return m_folder; }
    // The names in the file list.
    QStringList ListedFiles() const;
    // The one-shot set-up timer started when the screen is shown.
    QTimer *SetupTimer() const { return m_setupTimer; }
    TPdtTreeFrm *TreePanel() const { return m_tree; }
    TQryFrm *ProductPanel() const { return m_product; }
    QListWidget *FileList() const { return m_files; }
    QLabel *Preview() const { return m_preview; }

    // The set-up check: offers to choose a root when none is set, then to
    // build the whole folder tree when it is not built.
    void SetupCheck();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened();
    void nodeClicked();
    void showFolder(const QString &folder);
    void refreshList(const QString &select = QString());
    void previewSelected();
    void clearList();
    void placeLower();

    // Opens the chooser; true when the root changed (the created flag is then -1).
    bool chooseRoot();
    // Builds the whole tree's folders; true (flag 1, settings written) on success.
    bool buildWholeTree();
    void writeSettings();
    QString nodeFolder() const;
    QString selectedFile() const;
    // False, after saying why, when `folder` does not lie inside the picture
    // root (ProductPictures::FolderRefusal): nothing is written there.
    bool writableFolder(const QString &folder);
    void openViewer();

    void buildTreeButton();
    void addPictures();
    void deletePicture();
    void renameByStyle();
    void renameCustom();
    void openNodeFolder();
    void resetRoot();
    void toolbarRoot();
    void toolbarView();

    QString m_programFolder;
    SysDao m_dao;
    ProductPictures::Settings m_settings;
    PdtDirInfo m_info;
    QString m_folder;
    RootChooser m_chooseRoot;

    PictureToolbar *m_toolbar = nullptr;
    TPdtTreeFrm *m_tree = nullptr;
    QFrame *m_productFrame = nullptr;
    TQryFrm *m_product = nullptr;
    QFrame *m_listFrame = nullptr;
    QListWidget *m_files = nullptr;
    QFrame *m_previewFrame = nullptr;
    QLabel *m_preview = nullptr;
    QLineEdit *m_sequence = nullptr;
    QLineEdit *m_customName = nullptr;
    QTimer *m_setupTimer = nullptr;
};
