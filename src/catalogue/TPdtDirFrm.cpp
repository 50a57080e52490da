/*
 * Builds the picture management dialog, which keeps a folder of pictures for each tree node under
 * a chosen root folder, lists the selected node's files with a preview, and adds, deletes and
 * renames them. The settings (root folder, its kind, and a flag set to 1 once the whole folder
 * tree is built) are held in m_info. They are read through m_settings on opening and written back
 * after changes. Opening refreshes the tree from the master and starts a half-second single-shot
 * timer whose SetupCheck asks for a root and a build while either is missing; node clicks do the
 * same until the flag is 1. m_folder is the folder whose files are listed, and the file operations
 * act on it.
 */
#include "TPdtDirFrm.h"

#include "CataloguePanels.h"
#include "ErrorGuard.h"
#include "FollowMinimise.h"
#include "MessageSeam.h"
#include "PictureLoader.h"
#include "PictureToolbar.h"
#include "ProductTree.h"
#include "ProductTreeNode.h"
#include "TMyButton1.h"
#include "TPdtImage.h"
#include "TPdtRootDirEditFrm.h"
#include "TPdtTreeFrm.h"
#include "TQryFrm.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

namespace {
constexpr int kWidth = 960;
constexpr int kHeight = 690;
constexpr int kTop = 68;
constexpr int kHintsHeight = 78;
// This works out to 68 + 78 + 6 = 152: the body starts 6 pixels below the hints frame.
constexpr int kBodyTop = kTop + kHintsHeight + 6;
constexpr int kTreeWidth = 228;
// The middle column starts at 6 + 228 + 8 = 242, right of the tree.
constexpr int kRightLeft = 6 + kTreeWidth + 8;
constexpr int kOpsWidth = 192;
// The operations column starts at 960 - 6 - 192 = 762.
constexpr int kOpsLeft = kWidth - 6 - kOpsWidth;
// The middle column is 762 - 6 - 242 = 514 pixels wide, split into the 214-pixel list and a
// 294-pixel preview with 6 pixels between them.
constexpr int kMiddleWidth = kOpsLeft - 6 - kRightLeft;
constexpr int kListWidth = 214;
constexpr int kHeader = CataloguePanels::HeaderHeight;

const QString kRootMissing = QStringLiteral("您设定商品图片根目录检测失败,请检查是否已被移除,并重新进行设定!");
const QString kAskRoot = QStringLiteral("您还未为您的商品树设定根目录,是否现在设定?");
const QString kAskRootTitle = QStringLiteral("确认商品树根目录设定");
const QString kAskBuild = QStringLiteral("您已设定了商品树图片根目录,但还未重建整个商品树目录结构,是否现在进行重建?");
const QString kAskBuildNew = QStringLiteral("您已设定了新的商品树图片根目录,还未重建整个商品树目录结构,是否现在进行重建?");
const QString kAskBuildTitle = QStringLiteral("确认商品树目录结构重建");
const QString kAskNode = QStringLiteral("此商品或类别节点图片目录不存在,是否生成这个目录?");
const QString kNodeMissing = QStringLiteral("当前商品节点图片目录不存在！");
// The dialog opens on all the formats, so that a folder's pictures all show at first.
const QString kAllPictures = QStringLiteral("所有支持的图片格式 (*.jpg *.bmp *.gif *.png)");
// kAllPictures is the last entry and is also passed to the file dialog as the selected filter.
const QString kPictureFilter =
    QStringLiteral("JPG图片 (*.jpg);;BMP图片 (*.bmp);;GIF图片 (*.gif);;PNG图片 (*.png);;") + kAllPictures;

void inform(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Information(parent, text);
}

void warn(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Warning(parent, text);
}

void fail(QWidget *parent, const QString &text)
{
    MessageSeam::Current().Error(parent, text);
}

// Both paths are normalised before comparing, so "pics/a/../b/" and "pics/b" count as the same
// folder. Letter case still matters.
bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(a)) == QDir::cleanPath(QDir::fromNativeSeparators(b));
}

QLabel *textLabel(QWidget *parent, const QString &text, const QRect &geometry, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    return label;
}
} // namespace

// Returns a reference to one static function object shared by every dialog. Assigning through it
// changes which viewer openViewer calls.
TPdtDirFrm::ViewerFn &TPdtDirFrm::Viewer()
{
    static ViewerFn viewer = &TPdtImage::ShowPictures;
    return viewer;
}

// This works like Viewer: one shared static that openNodeFolder calls, and it can be replaced
// through the reference.
TPdtDirFrm::FolderOpener &TPdtDirFrm::OpenFolder()
{
    static FolderOpener opener = [](const QUrl &folder) { return QDesktopServices::openUrl(folder); };
    return opener;
}

TPdtDirFrm::TPdtDirFrm(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(programFolder), m_settings(m_dao)
{
    setObjectName(QStringLiteral("TPdtDirFrm"));
    setWindowTitle(QStringLiteral("商品图片管理"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWidth, kHeight);

    // The root dialog works on a copy of the settings, and chooseRoot adopts the copy only when
    // Open returns true.
    m_chooseRoot = [this](PdtDirInfo &info, QWidget *parentWidget) {
        TPdtRootDirEditFrm dialog(m_programFolder, parentWidget);
        return dialog.Open(info);
    };

    m_toolbar = new PictureToolbar(this);
    m_toolbar->setGeometry(0, 0, kWidth, m_toolbar->height());
    QAbstractButton *root = m_toolbar->AddPicture(PictureToolbar::Art::Edit, QStringLiteral("根目录"),
                                                  QStringLiteral("tbRootDir"));
    QAbstractButton *view = m_toolbar->AddPicture(PictureToolbar::Art::Query, QStringLiteral("查看图片"),
                                                  QStringLiteral("tbView"));
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("tbClose"));
    connect(root, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { toolbarRoot(); }); });
    connect(view, &QAbstractButton::clicked, this, [this] { GuardAction(this, [this] { toolbarView(); }); });
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    // The hints.
    QFrame *hints = CataloguePanels::HeaderedFrame(this, QStringLiteral("提示"), QRect(6, kTop, kWidth - 12, kHintsHeight),
                                                   QStringLiteral("pnlHints"));
    textLabel(hints, QStringLiteral("提示1："), QRect(10, kHeader + 4, 52, 20), QStringLiteral("lblHint1Title"));
    textLabel(hints,
              QStringLiteral(" 商品图片管理功能为根据商品树结构建立商品图片目录，并根据商品规格信息规范定义图片文件名。"),
              QRect(62, kHeader + 4, kWidth - 88, 20), QStringLiteral("lblHint1"));
    textLabel(hints, QStringLiteral("提示2："), QRect(10, kHeader + 26, 52, 20), QStringLiteral("lblHint2Title"));
    textLabel(hints, QStringLiteral("双击文件列表或图片预览可直接进入商品图片浏览窗。"),
              QRect(62, kHeader + 26, kWidth - 88, 20), QStringLiteral("lblHint2"));

    m_tree = new TPdtTreeFrm(this, true);
    m_tree->setObjectName(QStringLiteral("pdtTree"));
    m_tree->setGeometry(6, kBodyTop, kTreeWidth, kHeight - kBodyTop - 6);

    m_productFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品基本信息"),
                                                    QRect(kRightLeft, kBodyTop, kMiddleWidth, 80),
                                                    QStringLiteral("pnlProduct"));
    m_product = new TQryFrm(m_productFrame);
    m_product->move(2, kHeader + 2);
    m_product->InitQueryPanel({}, this, {}, false, false, false, kMiddleWidth - 12);

    m_listFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("商品图片文件列表"),
                                                 QRect(kRightLeft, kBodyTop, kListWidth, 200),
                                                 QStringLiteral("pnlFiles"));
    m_files = new QListWidget(m_listFrame);
    m_files->setObjectName(QStringLiteral("lstFiles"));
    m_files->setAccessibleName(QStringLiteral("商品图片文件列表"));
    m_previewFrame = CataloguePanels::HeaderedFrame(this, QStringLiteral("图片预览"),
                                                    QRect(kRightLeft + kListWidth + 6, kBodyTop,
                                                          kMiddleWidth - kListWidth - 6, 200),
                                                    QStringLiteral("pnlPreview"));
    m_preview = new QLabel(m_previewFrame);
    m_preview->setObjectName(QStringLiteral("imgPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->installEventFilter(this);

    // The operations.
    QFrame *ops = CataloguePanels::HeaderedFrame(this, QStringLiteral("基本操作"),
                                                 QRect(kOpsLeft, kBodyTop, kOpsWidth, kHeight - kBodyTop - 6),
                                                 QStringLiteral("pnlOperations"));
    textLabel(ops, QStringLiteral("命名序号："), QRect(8, kHeader + 8, 76, 22), QStringLiteral("lblSequence"));
    m_sequence = new QLineEdit(QStringLiteral("1"), ops);
    m_sequence->setObjectName(QStringLiteral("edtSequence"));
    m_sequence->setGeometry(84, kHeader + 8, 96, 22);
    textLabel(ops, QStringLiteral("命名序号为一个商品有多张图片"), QRect(8, kHeader + 34, kOpsWidth - 12, 18),
              QStringLiteral("lblSequenceHint1"));
    textLabel(ops, QStringLiteral("的序号(单张默认为1)"), QRect(8, kHeader + 52, kOpsWidth - 12, 18),
              QStringLiteral("lblSequenceHint2"));
    textLabel(ops, QStringLiteral("自定义名称："), QRect(8, kHeader + 78, kOpsWidth - 12, 22),
              QStringLiteral("lblCustomName"));
    m_customName = new QLineEdit(QStringLiteral("自定义商品名称"), ops);
    m_customName->setObjectName(QStringLiteral("edtCustomName"));
    m_customName->setGeometry(8, kHeader + 102, kOpsWidth - 16, 22);

    const struct
    {
        const char *caption;
        const char *name;
        void (TPdtDirFrm::*action)();
    } operations[] = {
        {"按商品树结构生成图片目录", "btnBuildTree", &TPdtDirFrm::buildTreeButton},
        {"向此目录添加商品图片", "btnAddPictures", &TPdtDirFrm::addPictures},
        {"删除选定文件", "btnDeleteFile", &TPdtDirFrm::deletePicture},
        {"按当前规格重命名图片文件", "btnRenameByStyle", &TPdtDirFrm::renameByStyle},
        {"自定义命名图片文件", "btnRenameCustom", &TPdtDirFrm::renameCustom},
        {"打开当前节点目录", "btnOpenFolder", &TPdtDirFrm::openNodeFolder},
        {"重新设定商品目录根目录", "btnResetRoot", &TPdtDirFrm::resetRoot},
    };
    // The buttons start below the custom-name field and are 38 pixels apart, so the seventh sits
    // at kHeader + 140 + 6 * 38 = kHeader + 368.
    int y = kHeader + 140;
    for (const auto &op : operations) {
        const auto action = op.action;
        auto *button = new TMyButton1(ops, QString::fromUtf8(op.caption), 8, y, kOpsWidth - 16, 28,
                                      [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); }, 9);
        button->setObjectName(QString::fromLatin1(op.name));
        y += 38;
    }

    m_setupTimer = new QTimer(this);
    m_setupTimer->setObjectName(QStringLiteral("tmrSetup"));
    m_setupTimer->setSingleShot(true);
    // The setup questions run half a second after opening, from the event loop, rather than inside
    // showEvent.
    m_setupTimer->setInterval(500);
    connect(m_setupTimer, &QTimer::timeout, this, [this] { GuardAction(this, [this] { SetupCheck(); }); });

    // A click (also on the node already selected) acts on the node.
    connect(m_tree->TreeView(), &QTreeWidget::itemClicked, this,
            [this] { GuardAction(this, [this] { nodeClicked(); }); });
    connect(m_files, &QListWidget::currentRowChanged, this, [this] { GuardAction(this, [this] { previewSelected(); }); });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this] { GuardAction(this, [this] { openViewer(); }); });

    // The lower panels depend on the product panel's height, so they are laid out once here and
    // again whenever the product changes.
    placeLower();
}

TPdtDirFrm::~TPdtDirFrm()
{
    m_product->ClearPanel(true);
}

void TPdtDirFrm::showEvent(QShowEvent *event)
{
    // Restoring a minimised window shows it again; only opening it starts afresh.
    if (!event->spontaneous())
        GuardAction(this, [this] { opened(); });
    QDialog::showEvent(event);
}

void TPdtDirFrm::changeEvent(QEvent *event)
{
    FollowMinimise(this, event);
    QDialog::changeEvent(event);
}

bool TPdtDirFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the preview opens the viewer and is consumed. Other events go on to the
    // dialog's default filter.
    if (watched == m_preview && event->type() == QEvent::MouseButtonDblClick) {
        GuardAction(this, [this] { openViewer(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPdtDirFrm::opened()
{
    // A check still pending from an earlier opening is stopped so that it cannot run before the
    // settings are re-read.
    m_setupTimer->stop();
    bool reportMissing = false;
    // Read sets reportMissing when the stored root failed its check, and the warning is shown
    // before anything else.
    m_info = m_settings.Read(&reportMissing);
    if (reportMissing)
        warn(this, kRootMissing);
    writeSettings();
    clearList();
    m_tree->RefreshFromMaster();
    m_product->SetProduct(m_tree->SelectedProduct(), false);
    placeLower();
    m_setupTimer->start();
}

void TPdtDirFrm::placeLower()
{
    // The product frame is sized to the query panel's height plus 2 pixels of margin above and
    // below. geometry().bottom() is top + height - 1, hence the + 1: for a 100-pixel frame the
    // lower panels start at 152 + 100 + 6 = 258 and are 690 - 6 - 258 = 426 pixels tall.
    m_productFrame->resize(kMiddleWidth, kHeader + 2 + m_product->height() + 2);
    const int top = m_productFrame->geometry().bottom() + 1 + 6;
    const int height = kHeight - 6 - top;
    m_listFrame->setGeometry(kRightLeft, top, kListWidth, height);
    m_files->setGeometry(4, kHeader + 4, kListWidth - 8, height - kHeader - 8);
    const int previewWidth = kMiddleWidth - kListWidth - 6;
    m_previewFrame->setGeometry(kRightLeft + kListWidth + 6, top, previewWidth, height);
    const QSize before = m_preview->size();
    m_preview->setGeometry(4, kHeader + 4, previewWidth - 8, height - kHeader - 8);
    // The preview is decoded at the label's size, so it is redone only when that size changed and
    // a file is selected.
    if (m_preview->size() != before && m_files->currentRow() >= 0)
        previewSelected();
}

void TPdtDirFrm::writeSettings()
{
    m_settings.Write(m_info);
}

QString TPdtDirFrm::nodeFolder() const
{
    return ProductPictures::NodeFolder(m_info.PdtRootDir, m_tree->SelectedNode());
}

QString TPdtDirFrm::selectedFile() const
{
    const QListWidgetItem *item = m_files->currentItem();
    return item ? item->text() : QString();
}

// Returns false after showing the refusal when the folder may not be written under the current
// root. Every adding, deleting or renaming operation asks this first.
bool TPdtDirFrm::writableFolder(const QString &folder)
{
    const QString refusal = ProductPictures::FolderRefusal(m_info.PdtRootDir, folder);
    if (refusal.isEmpty())
        return true;
    warn(this, refusal);
    return false;
}

QStringList TPdtDirFrm::ListedFiles() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

// Asks for a root while none is set, then offers the whole build while a root is set but the flag
// is not 1. The settings are written after each question even when the answer is no.
void TPdtDirFrm::SetupCheck()
{
    if (!ProductPictures::RootIsSet(m_info.PdtRootDir)) {
        if (MessageSeam::Current().Question(this, kAskRoot, kAskRootTitle))
            chooseRoot();
        writeSettings();
    }
    // The root is tested again here, so a root chosen a moment ago leads straight to the build
    // question; a new root has just had its flag set to -1.
    if (ProductPictures::RootIsSet(m_info.PdtRootDir) && m_info.PdtCreateFlg != 1) {
        if (MessageSeam::Current().Question(this, kAskBuild, kAskBuildTitle))
            buildWholeTree();
        writeSettings();
    }
}

bool TPdtDirFrm::chooseRoot()
{
    PdtDirInfo chosen = m_info;
    if (!m_chooseRoot(chosen, this))
        return false;
    // Choosing a different folder sets the flag to -1, so folders built under the old root no
    // longer count as built. Re-choosing the same folder keeps the flag and the list.
    const bool changed = !sameFolder(chosen.PdtRootDir, m_info.PdtRootDir);
    m_info.PdtRootDir = chosen.PdtRootDir;
    m_info.PdtRootDirType = chosen.PdtRootDirType;
    if (changed) {
        m_info.PdtCreateFlg = -1;
        clearList();
    }
    // This is false both when the dialog is cancelled and when the same folder is chosen, so
    // resetRoot reports only a real change.
    return changed;
}

// The flag becomes 1 and is written only when BuildTreeFolders reports no failure; after a failure
// it stays as it was, so the build is offered again.
bool TPdtDirFrm::buildWholeTree()
{
    const QString failure = ProductPictures::BuildTreeFolders(m_info.PdtRootDir, m_tree->Tree());
    if (!failure.isEmpty()) {
        fail(this, failure);
        return false;
    }
    m_info.PdtCreateFlg = 1;
    writeSettings();
    return true;
}

void TPdtDirFrm::nodeClicked()
{
    // Until the whole folder tree is built, a click only reruns the setup questions and lists
    // nothing.
    if (m_info.PdtCreateFlg != 1) {
        SetupCheck();
        return;
    }
    const QString folder = nodeFolder();
    if (QFileInfo(folder).isDir()) {
        showFolder(folder);
        return;
    }
    // The list is cleared before asking, so a declined folder does not leave the previous node's
    // files showing.
    clearList();
    if (!MessageSeam::Current().Question(this, kAskNode, QStringLiteral("确认生成")))
        return;
    const QString failure = ProductPictures::BuildFolders(m_info.PdtRootDir, m_tree->SelectedNode());
    if (!failure.isEmpty()) {
        fail(this, failure);
        return;
    }
    inform(this, QStringLiteral("生成完毕!"));
    showFolder(folder);
}

void TPdtDirFrm::showFolder(const QString &folder)
{
    m_folder = folder;
    m_product->SetProduct(m_tree->SelectedProduct(), false);
    placeLower();
    refreshList();
}

// Signals are blocked while the list is refilled so that currentRowChanged does not preview each
// passing row. The preview is then drawn once. The selection goes to the named file when it is
// listed, otherwise to the first row, or to -1 when the folder is empty.
void TPdtDirFrm::refreshList(const QString &select)
{
    {
        const QSignalBlocker block(m_files);
        m_files->clear();
        m_files->addItems(ProductPictures::PictureFiles(m_folder));
        int row = m_files->count() > 0 ? 0 : -1;
        if (!select.isEmpty()) {
            const QList<QListWidgetItem *> found = m_files->findItems(select, Qt::MatchExactly);
            if (!found.isEmpty())
                row = m_files->row(found.constFirst());
        }
        m_files->setCurrentRow(row);
    }
    previewSelected();
}

void TPdtDirFrm::clearList()
{
    m_folder.clear();
    // With signals blocked, clearing the list does not trigger previewSelected; the preview is
    // emptied directly below.
    const QSignalBlocker block(m_files);
    m_files->clear();
    m_preview->clear();
}

void TPdtDirFrm::previewSelected()
{
    const QString name = selectedFile();
    m_preview->clear();
    if (name.isEmpty())
        return;
    // Decoded straight at the preview's size: a large photo neither takes
    // long nor the memory of the full picture.
    const QImage image = PictureLoader::Preview(QDir(m_folder).filePath(name), m_preview->size());
    if (image.isNull()) {
        m_preview->setText(QStringLiteral("无法预览此图片"));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void TPdtDirFrm::openViewer()
{
    // The viewer gets every listed file as a full path, with the selected row as the starting
    // index.
    const int row = m_files->currentRow();
    if (row < 0)
        return;
    QStringList paths;
    for (const QString &name : ListedFiles())
        paths << QDir(m_folder).filePath(name);
    Viewer()(paths, row, this);
}

void TPdtDirFrm::buildTreeButton()
{
    if (!ProductPictures::RootIsSet(m_info.PdtRootDir)) {
        if (MessageSeam::Current().Question(this, kAskRoot, kAskRootTitle))
            chooseRoot();
        writeSettings();
    }
    // When the user declines or cancels the root question, nothing is built and nothing is
    // reported.
    if (!ProductPictures::RootIsSet(m_info.PdtRootDir))
        return;
    if (buildWholeTree())
        inform(this, QStringLiteral("建立商品树图片目录成功!"));
}

void TPdtDirFrm::addPictures()
{
    const QString folder = nodeFolder();
    if (!QFileInfo(folder).isDir()) {
        warn(this, kNodeMissing);
        return;
    }
    if (!writableFolder(folder))
        return;
    const QStringList chosen =
        MessageSeam::Current().OpenFileNames(this, QStringLiteral("添加商品图片"), QString(), kPictureFilter,
                                             kAllPictures);
    if (chosen.isEmpty())
        return;
    const ProductPictures::AddResult result = ProductPictures::AddPictures(folder, chosen);
    // The node's folder is adopted, so the refreshed list shows where the pictures went even when
    // another folder or none was listed before.
    if (m_folder != folder)
        m_folder = folder;
    // The first copied file is selected and previewed; with nothing copied, the first row is.
    refreshList(result.Copied.isEmpty() ? QString() : result.Copied.constFirst());
    QStringList notes;
    if (!result.Kept.isEmpty())
        notes << QStringLiteral("目录中已有同名文件,未覆盖: %1").arg(result.Kept.join(QStringLiteral(", ")));
    notes << result.Failures;
    // Failures turn the whole report into an error, and that error also carries the note about
    // files that were kept. Kept files alone give only an information message.
    if (!result.Failures.isEmpty())
        fail(this, notes.join(QLatin1Char('\n')));
    else if (!notes.isEmpty())
        inform(this, notes.join(QLatin1Char('\n')));
}

void TPdtDirFrm::deletePicture()
{
    const QString name = selectedFile();
    if (name.isEmpty() || !writableFolder(m_folder))
        return;
    if (!MessageSeam::Current().Question(this, QStringLiteral("确定要删除图片文件\"%1\"吗?").arg(name),
                                         QStringLiteral("确认删除")))
        return;
    // The row is remembered so that the selection stays in place after deleting, clamped to the
    // new last row: deleting row 2 of 3 selects row 1.
    const int row = m_files->currentRow();
    const QString failure = ProductPictures::DeletePicture(m_folder, name);
    if (!failure.isEmpty()) {
        // After a failure the list is refreshed with the same file still selected, so it shows
        // what is really in the folder.
        refreshList(name);
        fail(this, failure);
        return;
    }
    refreshList();
    if (m_files->count() > 0)
        m_files->setCurrentRow(qMin(row, m_files->count() - 1));
}

void TPdtDirFrm::renameByStyle()
{
    const QString name = selectedFile();
    const QString suffix = m_product->ChosenStyleSuffix();
    // A rename needs a selected file, a product on the panel and at least one chosen style value;
    // with no value chosen the suffix is empty.
    if (name.isEmpty() || suffix.isEmpty() || !m_product->Product())
        return;
    if (!writableFolder(m_folder))
        return;
    const QString newName = ProductPictures::StyleFileName(*m_product->Product(), suffix, m_sequence->text(), name);
    const QString failure = ProductPictures::RenamePicture(m_folder, name, newName);
    if (!failure.isEmpty()) {
        warn(this, failure);
        return;
    }
    refreshList(newName);
}

void TPdtDirFrm::renameCustom()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const QString typed = m_customName->text();
    // The typed name is checked before the folder, so a bad name is refused even where the folder
    // could be written.
    const QString refusal = ProductPictures::FileNameRefusal(typed);
    if (!refusal.isEmpty()) {
        warn(this, refusal);
        return;
    }
    if (!writableFolder(m_folder))
        return;
    const QString newName = ProductPictures::CustomFileName(typed, name);
    const QString failure = ProductPictures::RenamePicture(m_folder, name, newName);
    if (!failure.isEmpty()) {
        warn(this, failure);
        return;
    }
    refreshList(newName);
}

void TPdtDirFrm::openNodeFolder()
{
    const QString folder = nodeFolder();
    if (!QFileInfo(folder).isDir()) {
        warn(this, kNodeMissing);
        return;
    }
    // The setup questions run only after the folder is known to exist, and the folder opens
    // whatever is answered.
    SetupCheck();
    if (!OpenFolder()(QUrl::fromLocalFile(folder)))
        warn(this, QStringLiteral("无法打开目录\"%1\"!").arg(QDir::toNativeSeparators(folder)));
}

void TPdtDirFrm::resetRoot()
{
    if (!chooseRoot())
        return;
    writeSettings();
    inform(this, QStringLiteral("重新设定商品树根目录完成!"));
}

void TPdtDirFrm::toolbarRoot()
{
    // The user is asked before choosing only when a root is already set; without a root, the
    // choice opens at once.
    if (!ProductPictures::RootIsSet(m_info.PdtRootDir)
        || MessageSeam::Current().Question(this, QStringLiteral("您已经设定过商品图片根目录,是否要重新设置?"),
                                           QStringLiteral("确认重新设置")))
        chooseRoot();
    // The build is offered only when the flag is -1, which chooseRoot sets only when the root
    // really changed.
    if (ProductPictures::RootIsSet(m_info.PdtRootDir) && m_info.PdtCreateFlg == -1
        && MessageSeam::Current().Question(this, kAskBuildNew, kAskBuildTitle))
        buildWholeTree();
    writeSettings();
}

void TPdtDirFrm::toolbarView()
{
    // With no file selected there is nothing to show, so the user is told instead of the viewer
    // opening empty.
    if (m_files->currentRow() < 0) {
        inform(this, QStringLiteral("当前无可查看对象!"));
        return;
    }
    openViewer();
}
