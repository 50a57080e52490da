#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One running program per embedded database for each user of this computer:
// a second start on the same file asks the running program to bring its
// window to the front instead of opening a second writer. Books on a server
// may be opened by several programs at once and need no guard.
//
// The programs meet on a local socket named after the user and the file's
// canonical path. A socket left behind by a program that ended is removed by
// the next start; a lock file keeps two starts at the same moment from both
// taking the name.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim
    {
        First,      // no program holds these books: this one now listens
        HandedOver, // the running program was asked to raise its window and answered
        NoAnswer,   // a program holds the name but did not answer in time
        Unguarded,  // the name could not be taken (the program may run without the guard)
    };

    // The socket name of the books in `databaseFile`: the same for every
    // spelling of one file (relative, "..", symbolic links), even before the
    // file exists; different for another file or another user.
    static QString ServerName(const QString &databaseFile);

    explicit SingleInstance(const QString &databaseFile, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Asks the program that holds these books to raise its window, or else
    // starts listening for later starts. `answerWaitMs` is how long a program
    // that accepted the connection has to answer (it may be busy).
    Claim TakeOrHandOver(int answerWaitMs = 15000);

    // Moves the guard to the books in `databaseFile` (books chosen in a
    // window once the program runs): the name of the books left is given up,
    // the new one taken as TakeOrHandOver does. Books already guarded stay
    // as they are (First).
    Claim Follow(const QString &databaseFile, int answerWaitMs = 15000);
    // Gives the name up (books on a server need no guard).
    void Release();

    QString Name() const { return m_name; }
    bool IsListening() const;

signals:
    // A later start on the same books asked for the window.
    void RaiseRequested();

private:
    enum class Ask
    {
        Refused,
        Answered,
        Silent
    };
    Ask askToRaise(int answerWaitMs) const;
    void onConnection();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
