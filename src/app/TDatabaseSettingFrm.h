#pragma once

#include "DbLocation.h"

#include <QDialog>

class DatabaseLocationBox;
class QLineEdit;
class QRadioButton;

// "数据库设置": chooses the books (a database file, or a database on a server
// with its login; the server's password is kept enciphered) and the backup
// folder used from the next start, and this computer's role: the one that holds the database, or
// a client that reaches it (with that computer's database folder as seen
// from here). The role takes effect at once as well as at the next start.
class TDatabaseSettingFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TDatabaseSettingFrm(QWidget *parent = nullptr);

    QString DataPathText() const;
    QString BackupPathText() const;
    bool IsClientChosen() const;
    QString SharedFolderText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onConfirm();
    void onServerBooksCreated(const QString &done);
    void showRole(bool isClient, const QString &sharedFolder);
    // The refusal of a client role without a usable shared folder; empty when it may be saved.
    QString sharedFolderProblem() const;

    DatabaseLocationBox *m_location = nullptr;
    QString m_shownLocation;
    QLineEdit *m_backupPath = nullptr;
    QRadioButton *m_host = nullptr;
    QRadioButton *m_client = nullptr;
    QLineEdit *m_sharedFolder = nullptr;
    QWidget *m_chooseShared = nullptr;
    bool m_pathChosen = false;
};
