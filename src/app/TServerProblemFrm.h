#pragma once

#include "DbConnector.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "连接数据库服务器": shown instead of the login window when the books are on
// a database server that does not answer or refuses the login. The books are
// not lost, so nothing here creates or chooses other books: "重试" opens the
// books the ini file names again, "数据库设置" corrects the server's address
// or login (then tries again), "退出" leaves. The ini file is never changed
// by a failed attempt.
class TServerProblemFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TServerProblemFrm(QWidget *parent = nullptr);

    // What start-up (or the last attempt) found: the server's location, the
    // kind of problem and the server's own words.
    void ShowProblem(const QString &location, DbConnector::OpenProblem problem, const QString &detail);
    QString HintText() const;
    // How many times "重试" (or saved settings) tried the books again.
    int Attempts() const { return m_attempts; }

Q_SIGNALS:
    // The books opened: the login window follows.
    void DatabaseAdopted();
    // Another attempt found a problem that is not the server's (such as a
    // database missing on a reachable server): the find-database window
    // takes over.
    void BooksProblem(const QString &location, DbConnector::OpenProblem problem);

private:
    void onRetry();
    void onSettings();

    QLabel *m_hint = nullptr;
    int m_attempts = 0;
};
