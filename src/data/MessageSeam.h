#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// Every message box, question and file or folder dialog of the program goes
// through the installed seam, so tests can record what a window says and
// script the answers without ever blocking on a modal window.
//
// Message boxes carry a short title naming their kind: "提示" (information),
// "警告" (warning), "错误" (error) and "确认" (a question, unless the caller
// names what is confirmed, such as "确认删除").
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;

    virtual void Information(QWidget *parent, const QString &text) = 0;
    virtual void Warning(QWidget *parent, const QString &text) = 0;
    virtual void Error(QWidget *parent, const QString &text) = 0;
    // True for 是. An empty `title` gives "确认".
    virtual bool Question(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    // Empty when cancelled. `dir` is where the dialog opens (a folder, or a
    // file name to propose); see DialogFolders for an empty or bare name.
    virtual QString OpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    // Several existing files at once; empty when cancelled. `shownFilter`,
    // one of `filter`'s entries, is the one the dialog opens with (else the first).
    virtual QStringList OpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter, const QString &shownFilter = QString()) = 0;
    virtual QString ExistingDirectory(QWidget *parent, const QString &caption,
                                      const QString &dir) = 0;

    // The installed seam (a QMessageBox-based one unless a test installed its own).
    static MessageSeam &Current();
    // Installs `seam` and returns the one it replaces.
    static std::unique_ptr<MessageSeam> Install(std::unique_ptr<MessageSeam> seam);

    static const QString InformationTitle; // "提示"
    static const QString WarningTitle;     // "警告"
    static const QString ErrorTitle;       // "错误"
    static const QString QuestionTitle;    // "确认"
};

// Where the file dialogs of this run open. A folder (or a file path) the
// caller names is kept as it is; a bare file name is proposed in the start
// folder; an empty one opens the start folder. The start folder is the
// folder of the last file or folder chosen in a dialog during this run, else
// the user's documents folder, else the home folder (only existing folders
// count).
namespace DialogFolders {
QString Start(const QString &dir);
// Remembers the folder of `chosen` (a folder itself when `isFolder`).
void Remember(const QString &chosen, bool isFolder);
// Forgets the remembered folder (the next dialog opens in documents).
void Forget();
} // namespace DialogFolders

// Installs Qt's own zh_CN translations (Debian's qt6-translations-l10n) on the
// application, so standard buttons and the file dialogs read Chinese. False
// when they are not installed.
bool InstallQtChineseTranslations();

// The seam of the running program: standard Qt dialogs. Each dialog is
// parented to the nearest shown window of `parent` (the window that asks, or
// the window it will be shown from when it is not shown yet), else to the
// active window, and appears centred over it; without any, centred on the
// screen. Message boxes and questions are application-modal. File dialogs
// are Qt's own (never the desktop's), so they read Chinese like the program,
// and open where DialogFolders says.
class DialogMessageSeam : public MessageSeam
{
public:
    void Information(QWidget *parent, const QString &text) override;
    void Warning(QWidget *parent, const QString &text) override;
    void Error(QWidget *parent, const QString &text) override;
    bool Question(QWidget *parent, const QString &text, const QString &title = QString()) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList OpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter, const QString &shownFilter = QString()) override;
    QString ExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;

    // The window a dialog asked for by `parent` is shown over (see above);
    // null when no window is shown.
    static QWidget *AnchorFor(QWidget *parent);
};

// A seam for tests: records every message as "kind:text" and its title in
// `titles` (file dialogs record "open"/"save"/"folder" with the caption, and
// the folder they would open in, per DialogFolders, in `folders`); answers
// questions and dialogs from scripted queues (no answer left: 否 /
// cancelled; a several-files dialog, recorded "openmany", takes its answer
// from `multiFileAnswers` and records the filter it opens with in
// `shownFilters`). A file answer is remembered like a chosen file.
class RecordingMessageSeam : public MessageSeam
{
public:
    QStringList messages;
    QStringList titles;
    QStringList folders;
    QList<bool> answers;
    QStringList fileAnswers;
    QList<QStringList> multiFileAnswers;
    QStringList shownFilters;

    void Information(QWidget *parent, const QString &text) override;
    void Warning(QWidget *parent, const QString &text) override;
    void Error(QWidget *parent, const QString &text) override;
    bool Question(QWidget *parent, const QString &text, const QString &title = QString()) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QStringList OpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter, const QString &shownFilter = QString()) override;
    QString ExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;

private:
    void record(const QString &kind, const QString &text, const QString &title);
    QString nextFile(const QString &kind, const QString &caption, const QString &dir, bool folder);
};
