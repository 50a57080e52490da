#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// Every message box, question and file or folder dialog of the program goes
// through the installed seam, so tests can record what a window says and
// script the answers without ever blocking on a modal window.
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;

    virtual void Information(QWidget *parent, const QString &text) = 0;
    virtual void Warning(QWidget *parent, const QString &text) = 0;
    virtual void Error(QWidget *parent, const QString &text) = 0;
    // True for 是. `title` defaults to the program's title.
    virtual bool Question(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    // Empty when cancelled.
    virtual QString OpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString ExistingDirectory(QWidget *parent, const QString &caption,
                                      const QString &dir) = 0;

    // The installed seam (a QMessageBox-based one unless a test installed its own).
    static MessageSeam &Current();
    // Installs `seam` and returns the one it replaces.
    static std::unique_ptr<MessageSeam> Install(std::unique_ptr<MessageSeam> seam);
};

// The seam of the running program: standard Qt dialogs with the product title.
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
    QString ExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;
};

// A seam for tests: records every message as "kind:text" and answers
// questions and dialogs from scripted queues (no answer left: 否 / cancelled).
class RecordingMessageSeam : public MessageSeam
{
public:
    QStringList messages;
    QList<bool> answers;
    QStringList fileAnswers;

    void Information(QWidget *parent, const QString &text) override;
    void Warning(QWidget *parent, const QString &text) override;
    void Error(QWidget *parent, const QString &text) override;
    bool Question(QWidget *parent, const QString &text, const QString &title = QString()) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString ExistingDirectory(QWidget *parent, const QString &caption, const QString &dir) override;

private:
    QString nextFile(const QString &kind, const QString &caption);
};
