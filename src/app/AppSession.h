#pragma once

#include <QObject>
#include <functional>
#include <memory>

class TFindDatabaseFrm;
class TInterimMainFrm;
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
    TInterimMainFrm *MainWindow() const { return m_main.get(); }

private:
    void showLogin();
    void onLoggedIn();

    std::unique_ptr<TLoginFrm> m_login;
    std::unique_ptr<TFindDatabaseFrm> m_find;
    std::unique_ptr<TInterimMainFrm> m_main;
};
