#pragma once

#include "DbLocation.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Where the books are, as both the settings window and the find-database
// window let the user choose it: "本机数据库文件" (a file, with its browse
// button and, where wanted, the default path) or "数据库服务器" (host, port,
// database, user and password). "测试连接" tells what is at the chosen
// location; "在服务器上新建账套" creates new books on the server after
// confirming. Choosing a file selects the file kind, typing into a server
// field the server kind. Laid out by fixed geometry at the given width.
class DatabaseLocationBox : public QWidget
{
    Q_OBJECT
public:
    // The object names and captions of the file part, which differ between
    // the windows; an empty `defaultPath` leaves the default-path button out.
    struct FileNames
    {
        QString path;
        QString browse;
        QString browseCaption;
        QString defaultPath;
    };

    DatabaseLocationBox(QWidget *parent, const FileNames &names, int width);
    static constexpr int Height = 292;

    // Shows a location: a server one selects the server kind with `password`,
    // a file one the file kind (an empty path leaves the server fields as they are).
    void ShowLocation(const DbLocation &location, const QString &password);
    void ClearFilePath();

    bool IsServerChosen() const;
    // The file path as shown (native separators).
    QString FilePathText() const;
    // The chosen location: the file or the server fields.
    DbLocation Location() const;
    QString Password() const;
    // Why the server fields cannot be used yet; empty when they can.
    QString ServerFieldsProblem() const;

    // The databases a PostgreSQL server keeps for its own upkeep
    // ("postgres", "template0", "template1"): no place for books.
    static bool IsMaintenanceDatabase(const QString &name);
    // The name offered instead of such a database.
    static QString OwnDatabaseName();

Q_SIGNALS:
    // The user picked a file with the browse button.
    void FileChosen();
    // New books were created on the server now shown in the fields.
    // New books were made on the server; `done` says where, for the window to tell.
    void ServerBooksCreated(const QString &done);

private:
    void onTest();
    // Asks to put the books into a database of their own when the server
    // fields name a maintenance database, `found` telling first what the
    // connection test found; true when the fields now name another database
    // (or named one already).
    bool offerOwnDatabase(const QString &found);
    void onCreateOnServer();
    DbLocation serverLocation() const;

    QRadioButton *m_fileKind = nullptr;
    QRadioButton *m_serverKind = nullptr;
    QLineEdit *m_path = nullptr;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};
