#include "MessageSeam.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
std::unique_ptr<MessageSeam> &installed()
{
    static std::unique_ptr<MessageSeam> seam = std::make_unique<DialogMessageSeam>();
    return seam;
}

QString title()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("提示") : name;
}
} // namespace

MessageSeam &MessageSeam::Current()
{
    return *installed();
}

std::unique_ptr<MessageSeam> MessageSeam::Install(std::unique_ptr<MessageSeam> seam)
{
    std::swap(installed(), seam);
    return seam;
}

void DialogMessageSeam::Information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, title(), text);
}

void DialogMessageSeam::Warning(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, title(), text);
}

void DialogMessageSeam::Error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, title(), text);
}

bool DialogMessageSeam::Question(QWidget *parent, const QString &text, const QString &caption)
{
    return QMessageBox::question(parent, caption.isEmpty() ? title() : caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

QString DialogMessageSeam::OpenFileName(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString DialogMessageSeam::SaveFileName(QWidget *parent, const QString &caption,
                                        const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString DialogMessageSeam::ExistingDirectory(QWidget *parent, const QString &caption,
                                             const QString &dir)
{
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

void RecordingMessageSeam::Information(QWidget *, const QString &text)
{
    messages << QStringLiteral("info:") + text;
}

void RecordingMessageSeam::Warning(QWidget *, const QString &text)
{
    messages << QStringLiteral("warning:") + text;
}

void RecordingMessageSeam::Error(QWidget *, const QString &text)
{
    messages << QStringLiteral("error:") + text;
}

bool RecordingMessageSeam::Question(QWidget *, const QString &text, const QString &)
{
    messages << QStringLiteral("question:") + text;
    return answers.isEmpty() ? false : answers.takeFirst();
}

QString RecordingMessageSeam::nextFile(const QString &kind, const QString &caption)
{
    messages << kind + QLatin1Char(':') + caption;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingMessageSeam::OpenFileName(QWidget *, const QString &caption, const QString &,
                                           const QString &)
{
    return nextFile(QStringLiteral("open"), caption);
}

QString RecordingMessageSeam::SaveFileName(QWidget *, const QString &caption, const QString &,
                                           const QString &)
{
    return nextFile(QStringLiteral("save"), caption);
}

QString RecordingMessageSeam::ExistingDirectory(QWidget *, const QString &caption, const QString &)
{
    return nextFile(QStringLiteral("folder"), caption);
}
