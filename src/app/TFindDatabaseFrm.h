#pragma once

#include "DbConnector.h"
#include "DemoShop.h"

#include <QDialog>

class DatabaseLocationBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "设置数据库路径": shown instead of the login window when the books cannot
// be opened. It says what is wrong with the books and what to do; the user
// picks an existing database file, tries the same books again (when they
// were only busy or out of reach), or creates new, separate, empty books
// after confirming, or a demo shop to try the program on ("创建演示账套").
// On success the choice is written to the ini file and
// DatabaseAdopted is emitted. The books may as well be on a database server:
// chosen there with its login ("确定" opens them), tested, or created anew.
class TFindDatabaseFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TFindDatabaseFrm(QWidget *parent = nullptr);

    QString PathText() const;

    // Tells why the books at `location` could not be opened (start-up's
    // finding): the hint names the problem and its advice, "新建数据库" is
    // offered only when the books may really be lost, "重试" only when
    // trying again may help.
    void ShowProblem(const QString &location, DbConnector::OpenProblem problem);
    QString HintText() const;

    // The size of the demo shop "创建演示账套" makes (20,000 movements over
    // two years unless set).
    void SetDemoOptions(const DemoShop::Options &options);

Q_SIGNALS:
    void DatabaseAdopted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onConfirm();
    void confirmServer();
    void onServerBooksCreated(const QString &done);
    void onCreate();
    void onRetry();
    void onDemo();

    QLabel *m_hint = nullptr;
    DatabaseLocationBox *m_box = nullptr;
    int m_buttonsTop = 0;
    QPushButton *m_create = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_demo = nullptr;
    DemoShop::Options m_demoOptions;
    QString m_location;
};
