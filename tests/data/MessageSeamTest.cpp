/*
 * Exercises the dialog seams through their real modal widgets. whenModal polls for the active
 * modal window, runs checks on it, then closes it, so each seam call can block in its own event
 * loop while the test inspects the box or file dialog it opened. The message box tests check
 * titles, owner, modality, centring and the result of a question. The file dialog tests use a
 * temporary home folder and DialogFolders to check where dialogs start, which choices are
 * remembered, and that the save dialog is Qt's own translated dialog. RecordingMessageSeam is
 * checked to record the same titles and starting folders without showing anything.
 */
#include "MessageSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `inspect` on the modal dialog the seam shows, then makes sure it is
// closed: a test never blocks on a modal window, even when `inspect` fails.
void whenModal(const std::function<void(QWidget *)> &inspect)
{
    // The timer and the clock are created on the heap because the slot runs after this function
    // has returned, inside the modal loop of the seam call that follows. The caller therefore has
    // to arm whenModal before making the call that shows the dialog.
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool late = clock->elapsed() > 5000;
        // Polls every 10 ms. A missing modal widget counts as a failure only after 5 seconds, so
        // the test fails instead of waiting forever.
        if (!modal && !late)
            return;
        timer->stop();
        if (modal) {
            inspect(modal);
            // A dialog that the check left open is rejected here, so the blocked seam call always
            // returns.
            if (modal->isVisible())
                qobject_cast<QDialog *>(modal)->reject();
        } else {
            ADD_FAILURE() << "no modal dialog was shown";
        }
        // The timer is deleted later because this code is running inside its own timeout signal.
        // The clock is used only here, so it is deleted at once.
        timer->deleteLater();
        delete clock;
    });
    timer->start(10);
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv
{
public:
    // Records whether the variable existed and its value before overwriting it, so the destructor
    // can restore the value or unset the variable. Only the name pointer is kept, so the name must
    // outlive the object.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// ---------------------------------------------------------------- message boxes

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->setWindowTitle(QStringLiteral("客户信息维护"));
        // Inside the offscreen screen (800 x 600), away from its edges.
        host->setGeometry(120, 90, 560, 400);
        // The host is shown and events are processed so that its frame geometry is final before
        // any box is centred on it.
        host->show();
        QApplication::processEvents();
    }

    struct Seen
    {
        QString title;
        QPoint centre;
        QWidget *parent = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        bool shown = false;
        QSize size;
    };

    // A modal widget that is not a QMessageBox leaves shown false, which the tests treat as a
    // failure.
    static Seen look(QWidget *modal)
    {
        Seen seen;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return seen;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.centre = box->frameGeometry().center();
        seen.size = box->size();
        seen.parent = box->parentWidget();
        seen.modality = box->windowModality();
        return seen;
    }

    std::unique_ptr<QWidget> host;
    DialogMessageSeam seam;
};

TEST_F(MessageBoxTest, EachKindCarriesItsShortTitleAndSitsCentredOverTheWindowThatAsks)
{
    const struct
    {
        const char *kind;
        std::function<void()> show;
        QString title;
    } cases[] = {
        {"information", [&] { seam.Information(host.get(), "导出Excel文件成功!"); }, "提示"},
        {"warning", [&] { seam.Warning(host.get(), "路径为空!"); }, "警告"},
        {"error", [&] { seam.Error(host.get(), "数据库操作失败"); }, "错误"},
        {"question", [&] { seam.Question(host.get(), "确认继续吗？"); }, "确认"},
        {"named question", [&] { seam.Question(host.get(), "确认删除此规格吗？", "确认删除"); }, "确认删除"},
    };
    for (const auto &c : cases) {
        Seen seen;
        whenModal([&](QWidget *modal) { seen = look(modal); });
        c.show();
        ASSERT_TRUE(seen.shown) << c.kind;
        EXPECT_EQ(seen.title, c.title) << c.kind;
        EXPECT_EQ(seen.parent, host.get()) << c.kind;
        EXPECT_EQ(seen.modality, Qt::ApplicationModal) << c.kind;
        // Centring is allowed up to 4 pixels off, measured as a Manhattan distance between the
        // centres of the two frames.
        const QPoint offset = seen.centre - host->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << c.kind << " at " << seen.centre.x() << "," << seen.centre.y();
    }
}

TEST_F(MessageBoxTest, AWindowAskingBeforeItIsShownGetsItsMessageOverTheWindowItIsShownFrom)
{
    // As the mail window does while it is being prepared: its own window is
    // not shown yet, so the box belongs over the window it is opened from.
    QDialog preparing(host.get());
    // The dialog is never shown, and the test expects the box to be parented to and centred on the
    // host instead.
    preparing.setGeometry(0, 0, 300, 200);
    Seen seen;
    whenModal([&](QWidget *modal) { seen = look(modal); });
    seam.Warning(&preparing, "您还未完成发送邮箱信息设置");
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.parent, host.get());
    EXPECT_LE((seen.centre - host->frameGeometry().center()).manhattanLength(), 4)
        << seen.centre.x() << "," << seen.centre.y() << " vs " << host->frameGeometry().center().x() << ","
        << host->frameGeometry().center().y();
}

TEST_F(MessageBoxTest, QuestionsAnswerWithTheButtonPressed)
{
    for (const bool yes : {true, false}) {
        whenModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            // No is expected to be the default button, so Enter does not confirm. The call has to
            // return true only after Yes is clicked.
            EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::No));
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(seam.Question(host.get(), "库存不足：当前库存 1，确认继续吗？"), yes);
    }
}

TEST(RecordingMessageSeam, RecordsTheTitleOfEachMessage)
{
    RecordingMessageSeam seam;
    seam.Information(nullptr, "a");
    seam.Warning(nullptr, "b");
    seam.Error(nullptr, "c");
    seam.Question(nullptr, "d");
    seam.Question(nullptr, "e", "确认删除");
    // Messages are recorded as kind and text, so the custom title of the second question is
    // visible only in the titles list.
    EXPECT_EQ(seam.messages, QStringList({"info:a", "warning:b", "error:c", "question:d", "question:e"}));
    EXPECT_EQ(seam.titles, QStringList({"提示", "警告", "错误", "确认", "确认删除"}));
}

// ---------------------------------------------------------------- file dialogs

class FileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // Clearing the remembered folder before and after each test keeps one test's choices from
        // setting another's starting folder.
        DialogFolders::Forget();
    }
    void TearDown() override { DialogFolders::Forget(); }

    QTemporaryDir home;
    // Documents and the other user folders are looked up below this home.
    ScopedEnv homeEnv{"HOME", QFile::encodeName(home.path())};
    // The environment members are declared after home, so they are built after the temporary
    // folder exists and are restored before it is removed.
    ScopedEnv configEnv{"XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/.config")};
};

TEST_F(FileDialogTest, DialogsStartInDocumentsThenWhereTheLastChoiceWent)
{
    const QString documents = home.path() + "/Documents";
    const QString elsewhere = home.path() + "/exports";
    ASSERT_TRUE(QDir().mkpath(elsewhere));

    // No documents folder: the home folder.
    EXPECT_EQ(DialogFolders::Start(QString()), home.path());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(DialogFolders::Start(QString()), documents);
    // A bare file name is placed inside the starting folder.
    EXPECT_EQ(DialogFolders::Start("报表.xlsx"), documents + "/报表.xlsx");

    const struct
    {
        QString chosen;
        bool isFolder;
        QString start;
    } steps[] = {
        {elsewhere + "/库存.xlsx", false, elsewhere},
        {home.path() + "/备份", true, elsewhere}, // not there: ignored
        {home.path(), true, home.path()},
    };
    for (const auto &step : steps) {
        // A chosen file sets its folder as the next start, a chosen folder sets itself, and a
        // folder that does not exist leaves the previous start unchanged.
        DialogFolders::Remember(step.chosen, step.isFolder);
        EXPECT_EQ(DialogFolders::Start(QString()), step.start) << step.chosen.toStdString();
    }
    // A folder or file the caller names is kept.
    EXPECT_EQ(DialogFolders::Start("/srv/data/Lumora.db"), "/srv/data/Lumora.db");
    EXPECT_EQ(DialogFolders::Start(elsewhere), elsewhere);

    // A recording seam starts where the real one would, and remembers its answers.
    DialogFolders::Forget();
    RecordingMessageSeam recording;
    recording.fileAnswers << elsewhere + "/a.xlsx";
    recording.SaveFileName(nullptr, "导出到Excel", QString(), QString());
    recording.OpenFileName(nullptr, "选择数据库文件", QString(), QString());
    // The recorded starting folders are Documents for the first dialog, then the folder of the
    // recorded answer the first dialog returned.
    EXPECT_EQ(recording.folders, QStringList({documents, elsewhere}));
}

TEST_F(FileDialogTest, TheSaveDialogIsQtsOwnReadsChineseAndRemembersItsFolder)
{
    const bool translated = InstallQtChineseTranslations();
    const QString documents = home.path() + "/Documents";
    const QString elsewhere = home.path() + "/exports";
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QWidget host;
    host.setGeometry(100, 50, 600, 500);
    host.show();
    DialogMessageSeam seam;

    QStringList english;
    QString openedIn;
    bool native = true;
    QWidget *parent = nullptr;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        parent = dialog->parentWidget();
        // The dialog must be Qt's own widget dialog, not the platform's native one, since only
        // Qt's dialog can be inspected and translated here.
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        openedIn = dialog->directory().absolutePath();
        // Every word the dialog shows of its own: labels, buttons, tool tips,
        // the columns of the file list and the side bar.
        QStringList shown;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            shown << label->text();
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            shown << button->text() << button->toolTip();
        for (const QTreeView *view : dialog->findChildren<QTreeView *>()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                shown << view->model()->headerData(c, Qt::Horizontal).toString();
        }
        if (const auto *sidebar = dialog->findChild<QListView *>("sidebar"))
            shown << sidebar->model()->index(0, 0).data().toString();
        // Any run of two or more Latin letters in the dialog's own text counts as untranslated.
        const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (const QString &text : shown) {
            if (text.contains(word))
                english << text;
        }
        dialog->selectFile(elsewhere + "/库存.xlsx");
        // The dialog is accepted synchronously after a file is selected, so SaveFileName returns
        // that path.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    const QString chosen = seam.SaveFileName(&host, "导出到Excel", QString(), "Excel 工作簿 (*.xlsx)");
    EXPECT_EQ(chosen, elsewhere + "/库存.xlsx");
    EXPECT_FALSE(native);
    EXPECT_EQ(parent, &host);
    EXPECT_EQ(openedIn, documents);
    // Without Qt's Chinese translations the English check cannot pass, so a missing install is
    // reported as a failure rather than skipped.
    if (translated)
        EXPECT_TRUE(english.isEmpty()) << english.join(" | ").toStdString();
    else
        ADD_FAILURE() << "Qt's zh_CN translations (qt6-translations-l10n) are not installed";

    // The next dialog, a folder chooser, opens where the workbook went.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    });
    // The folder chooser is closed by whenModal without a choice, so it returns an empty string
    // and the only thing checked is its starting folder.
    EXPECT_TRUE(seam.ExistingDirectory(&host, "选择文件夹", QString()).isEmpty());
    EXPECT_EQ(openedIn, elsewhere);
}

} // namespace
