/*
 * Routes every message box, question and file or folder dialog through one replaceable seam, held
 * in a process-wide slot that starts with the real dialog implementation and can be swapped by
 * Install. The dialog seam finds an anchor window with AnchorFor, parents each dialog to it and
 * centres message boxes over it once they know their size. File dialogs start in the folder
 * DialogFolders::Start picks and, on acceptance, report the chosen path to
 * DialogFolders::Remember, which shares one remembered folder with the recording seam. The
 * recording seam writes parallel lists of messages and titles and serves answers from queues that
 * tests fill before the call.
 */
#include "MessageSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

// The titles are shared by the dialog and recording seams, so tests can compare a recorded title
// with these constants.
const QString MessageSeam::InformationTitle = QStringLiteral("提示");
const QString MessageSeam::WarningTitle = QStringLiteral("警告");
const QString MessageSeam::ErrorTitle = QStringLiteral("错误");
const QString MessageSeam::QuestionTitle = QStringLiteral("确认");

namespace {
// A function-local static is created on first use, so Current() works before any Install call and
// the default seam lives until program exit.
std::unique_ptr<MessageSeam> &installed()
{
    static std::unique_ptr<MessageSeam> seam = std::make_unique<DialogMessageSeam>();
    return seam;
}

QString questionTitle(const QString &title)
{
    return title.isEmpty() ? MessageSeam::QuestionTitle : title;
}

// The one folder remembered for this run; Start reads it, Remember and Forget write it, and both
// seams use it.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Falls back to the home folder when the documents location is empty or does not exist.
QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

// Places `dialog` (already sized) centred over `anchor`'s frame, or over the
// screen without one, and keeps it on that screen.
void centre(QWidget *dialog, const QWidget *anchor)
{
    // With no anchor, the dialog's own screen is used, then the primary screen; with no screen at
    // all the dialog stays where Qt put it.
    QScreen *screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QPoint middle = anchor ? anchor->frameGeometry().center() : area.center();
    // The window manager's frame is not known before the window is mapped;
    // it adds only its title bar's height to the box.
    const QSize size = dialog->size();
    // Example: anchor centre (500, 400), dialog 300×200 gives top-left (350, 300), then each
    // coordinate is clamped so the box stays inside the available area; qMax keeps the upper bound
    // at least the lower one when the dialog is larger than the area, so it sticks to the top-left
    // edge.
    QPoint topLeft(middle.x() - size.width() / 2, middle.y() - size.height() / 2);
    topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - size.width())));
    topLeft.setY(qBound(area.top(), topLeft.y(), qMax(area.top(), area.bottom() - size.height())));
    dialog->move(topLeft);
}

// A message box that centres itself over its anchor once it knows its size
// (QMessageBox sizes itself only as it is shown).
class CentredMessageBox : public QMessageBox
{
public:
    // The owner and the anchor are computed separately: the owner becomes the Qt parent, while the
    // anchor, which may be null, is only where the box is centred.
    CentredMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                      const QString &text, QMessageBox::StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons, ownerFor(parent)),
          m_anchor(DialogMessageSeam::AnchorFor(parent))
    {
        setObjectName(QStringLiteral("dlgMessage"));
        setWindowModality(Qt::ApplicationModal);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // Only the program's own show() is handled; a spontaneous show event from the window
        // system, such as restoring, does not move the box again.
        if (!event->spontaneous())
            centre(this, m_anchor);
    }

private:
    // Without a visible anchor the dialog is still parented to the caller's top-level window, if
    // there is one.
    static QWidget *ownerFor(QWidget *parent)
    {
        QWidget *anchor = DialogMessageSeam::AnchorFor(parent);
        return anchor ? anchor : (parent ? parent->window() : nullptr);
    }

    // QPointer becomes null if the anchor window is destroyed while the box is open, so centre
    // then uses the screen.
    QPointer<QWidget> m_anchor;
};

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    CentredMessageBox box(parent, icon, title, text, buttons);
    box.setDefaultButton(defaultButton);
    // exec() blocks in a local event loop and returns the clicked standard button, which Question
    // compares with Yes.
    return box.exec();
}

QList<QUrl> sidebar()
{
    // The bare "file:" URL is always the first sidebar entry; the folders after it are added only
    // when they exist.
    QList<QUrl> urls{QUrl(QStringLiteral("file:"))};
    for (const QString &path : {QDir::homePath(), documentsFolder(),
                                QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)}) {
        const QUrl url = QUrl::fromLocalFile(path);
        // Documents may already have fallen back to the home folder, so an entry already in the
        // list is not repeated.
        if (isFolder(path) && !urls.contains(url))
            urls << url;
    }
    return urls;
}

QStringList runFileDialog(QWidget *parent, const QString &caption, const QString &dir,
                          const QString &filter, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                          const QString &shownFilter = QString())
{
    QWidget *anchor = DialogMessageSeam::AnchorFor(parent);
    QFileDialog dialog(anchor ? anchor : (parent ? parent->window() : nullptr), caption,
                       DialogFolders::Start(dir), filter);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    // Qt's own dialog reads Chinese with the program's translations; a
    // desktop's dialog would follow the desktop's language instead.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (!shownFilter.isEmpty())
        dialog.selectNameFilter(shownFilter);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setSidebarUrls(sidebar());
    // Room for the side bar's folder names next to the file list.
    dialog.resize(760, 480);
    // The splitter is looked up by its object name inside Qt's own dialog; when it is not found,
    // the sizes stay as Qt set them.
    if (auto *split = dialog.findChild<QSplitter *>(QStringLiteral("splitter")))
        split->setSizes({170, 570});
    dialog.setWindowModality(Qt::ApplicationModal);
    // Cancelling, or accepting with nothing selected, returns an empty list and leaves the
    // remembered folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // Only the first chosen path is remembered; in folder mode it is the folder itself, otherwise
    // its parent folder.
    DialogFolders::Remember(chosen.constFirst(), mode == QFileDialog::Directory);
    return chosen;
}

QString firstOf(const QStringList &files)
{
    return files.isEmpty() ? QString() : files.constFirst();
}
} // namespace

MessageSeam &MessageSeam::Current()
{
    return *installed();
}

std::unique_ptr<MessageSeam> MessageSeam::Install(std::unique_ptr<MessageSeam> seam)
{
    // Swapping hands the previous seam back to the caller, so a test can reinstall it afterwards.
    std::swap(installed(), seam);
    return seam;
}

// Example: dir "report.xlsx" is relative, so with a remembered folder "/home/u/out" that exists
// the result is "/home/u/out/report.xlsx"; an absolute dir such as "/tmp" is returned as given,
// even if it does not exist.
QString DialogFolders::Start(const QString &dir)
{
    if (!dir.isEmpty() && !QDir::isRelativePath(dir))
        return dir;
    const QString &last = lastFolder();
    const QString base = isFolder(last) ? last : documentsFolder();
    return dir.isEmpty() ? base : QDir(base).filePath(dir);
}

void DialogFolders::Remember(const QString &chosen, bool isFolder)
{
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // For a chosen file the remembered folder is its parent; a chosen path whose folder no longer
    // exists is ignored.
    const QString folder = isFolder ? info.absoluteFilePath() : info.absolutePath();
    // The global isFolder helper is called by its qualified name because the parameter of the same
    // name hides it here.
    if (::isFolder(folder))
        lastFolder() = folder;
}

void DialogFolders::Forget()
{
    lastFolder().clear();
}

bool InstallQtChineseTranslations()
{
    // The translator is parented to the application object, which then owns it; it is deleted here
    // only when loading fails.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QWidget *DialogMessageSeam::AnchorFor(QWidget *parent)
{
    // A window that asks before it is shown (while it is being prepared)
    // is shown from its parent window: the message belongs over that one.
    for (QWidget *w = parent ? parent->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->isVisible() && !w->isMinimized())
            return w;
    }
    // When no window in the chain is visible, an open modal dialog is preferred over the active
    // window; the result is null when neither exists.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void DialogMessageSeam::Information(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Information, InformationTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void DialogMessageSeam::Warning(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Warning, WarningTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void DialogMessageSeam::Error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, ErrorTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool DialogMessageSeam::Question(QWidget *parent, const QString &text, const QString &title)
{
    // No is the default button, so pressing Enter declines rather than confirms.
    return showBox(parent, QMessageBox::Question, questionTitle(title), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString DialogMessageSeam::OpenFileName(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    return firstOf(runFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile));
}

QStringList DialogMessageSeam::OpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                             const QString &filter, const QString &shownFilter)
{
    return runFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                         shownFilter);
}

QString DialogMessageSeam::SaveFileName(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    return firstOf(runFileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile));
}

QString DialogMessageSeam::ExistingDirectory(QWidget *parent, const QString &caption,
                                             const QString &dir)
{
    return firstOf(runFileDialog(parent, caption, dir, QString(), QFileDialog::AcceptOpen, QFileDialog::Directory));
}

// Each call appends to both lists, so messages and titles stay index-aligned.
void RecordingMessageSeam::record(const QString &kind, const QString &text, const QString &title)
{
    messages << kind + QLatin1Char(':') + text;
    titles << title;
}

void RecordingMessageSeam::Information(QWidget *, const QString &text)
{
    record(QStringLiteral("info"), text, InformationTitle);
}

void RecordingMessageSeam::Warning(QWidget *, const QString &text)
{
    record(QStringLiteral("warning"), text, WarningTitle);
}

void RecordingMessageSeam::Error(QWidget *, const QString &text)
{
    record(QStringLiteral("error"), text, ErrorTitle);
}

bool RecordingMessageSeam::Question(QWidget *, const QString &text, const QString &title)
{
    record(QStringLiteral("question"), text, questionTitle(title));
    // Answers are consumed in order; an empty queue answers No.
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString RecordingMessageSeam::nextFile(const QString &kind, const QString &caption,
                                       const QString &dir, bool folder)
{
    // A file dialog records its caption both as the message text and as the title.
    record(kind, caption, caption);
    // The start folder is recorded before Remember runs, so it reflects the state left by earlier
    // dialogs, as a real dialog would see it.
    folders << DialogFolders::Start(dir);
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    // An empty answer, the cancelled case, leaves the remembered folder unchanged because Remember
    // returns early.
    DialogFolders::Remember(answer, folder);
    return answer;
}

QString RecordingMessageSeam::OpenFileName(QWidget *, const QString &caption, const QString &dir,
                                           const QString &)
{
    return nextFile(QStringLiteral("open"), caption, dir, false);
}

QString RecordingMessageSeam::SaveFileName(QWidget *, const QString &caption, const QString &dir,
                                           const QString &)
{
    return nextFile(QStringLiteral("save"), caption, dir, false);
}

QStringList RecordingMessageSeam::OpenFileNames(QWidget *, const QString &caption, const QString &dir,
                                                const QString &, const QString &shownFilter)
{
    record(QStringLiteral("openmany"), caption, caption);
    shownFilters << shownFilter;
    folders << DialogFolders::Start(dir);
    // Only the first file of a scripted multi-file answer is remembered, matching runFileDialog.
    const QStringList answer = multiFileAnswers.isEmpty() ? QStringList() : multiFileAnswers.takeFirst();
    if (!answer.isEmpty())
        DialogFolders::Remember(answer.constFirst(), false);
    return answer;
}

QString RecordingMessageSeam::ExistingDirectory(QWidget *, const QString &caption, const QString &dir)
{
    return nextFile(QStringLiteral("folder"), caption, dir, true);
}
