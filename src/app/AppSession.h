#pragma once

#include <QObject>
#include <functional>
#include <memory>

class TFindDatabaseFrm;
class TMainFrm;
class TLoginFrm;

// Runs the window flow of a session: the login window when the books open,
// the find-database window first when they do not, and the main window after
// a good login.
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
    TMainFrm *MainWindow() const { return m_main.get(); }

    // Registers every window the main window opens.
    static void RegisterWindows(TMainFrm *main);

private:
    void showLogin();
    void onLoggedIn();

    std::unique_ptr<TLoginFrm> m_login;
    std::unique_ptr<TFindDatabaseFrm> m_find;
    std::unique_ptr<TMainFrm> m_main;
};
