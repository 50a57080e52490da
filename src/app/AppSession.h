#pragma once

class QThread;

#include "DbConnector.h"

#include <QObject>
#include <functional>
#include <memory>

class TFindDatabaseFrm;
class TServerProblemFrm;
class TMainFrm;
class TLoginFrm;

// Runs the window flow of a session: the login window when the books open,
// the server window first when the database server does not answer or
// refuses the login, the find-database window first when the books cannot be
// opened otherwise, and the main window after a good login.
class AppSession : public QObject
{
    Q_OBJECT
public:
    AppSession();
    ~AppSession() override;

    // Opens the books and shows the first window. Returns false when the
    // program cannot go on (the error has been shown).
    bool Start();

    TLoginFrm *LoginWindow() const { return m_login.get(); }
    TFindDatabaseFrm *FindDatabaseWindow() const { return m_find.get(); }
    TServerProblemFrm *ServerProblemWindow() const { return m_server.get(); }

    // The mount table read to warn about books on a network share (this
    // computer's own unless set, for tests).
    static void SetMountTableReader(std::function<QString()> reader);
    TMainFrm *MainWindow() const { return m_main.get(); }
    // Waits for the check of the books started at an administrator's first
    // login of the day, and shows its findings (none when it is not running).
    void WaitForDailyCheck();

    // Registers every window the main window opens.
    static void RegisterWindows(TMainFrm *main);

signals:
    // The books were opened (at the start, or chosen in the find-database
    // or server window): their location as the ini file names it.
    void BooksOpened(const QString &location);

private:
    void showLogin();
    void showFindDatabase(const QString &location, DbConnector::OpenProblem problem);
    void onLoggedIn();
    // The daily check reads the books on a connection of its own in another
    // thread, so the main window answers while it runs.
    void startDailyCheck();
    void dailyCheckDone();

    std::unique_ptr<TLoginFrm> m_login;
    std::unique_ptr<TFindDatabaseFrm> m_find;
    std::unique_ptr<TServerProblemFrm> m_server;
    std::unique_ptr<TMainFrm> m_main;
    struct DailyCheckRun;
    std::shared_ptr<DailyCheckRun> m_checkRun;
    std::unique_ptr<QThread> m_checkThread;
};
