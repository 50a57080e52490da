/*
 * Keeps one running program per user and database file by means of a local socket whose name is
 * derived from both. A start takes a lock file, connects to that name and asks any listener to
 * raise its window. With no listener it removes a leftover socket file and listens itself; later
 * starts' requests then emit RaiseRequested and get an answer. Follow moves the claim to another
 * database file, and Release gives it up.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <unistd.h>

namespace {
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
const QByteArray RaiseAnswer = QByteArrayLiteral("raised\n");

// The canonical path of a file that may not exist yet: the deepest folder
// that exists is resolved, the rest is kept as written.
QString canonicalPath(const QString &file)
{
    // Example: for /home/u/books/new.db that does not exist yet, new.db moves to the tail and
    // /home/u/books resolves. A folder reached through a symbolic link and its target thus give
    // the same result. When the whole path resolves at once, the empty tail leaves a trailing
    // slash that cleanPath removes.
    const QString absolute = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    QString head = absolute;
    QStringList tail;
    for (;;) {
        const QString resolved = QFileInfo(head).canonicalFilePath();
        if (!resolved.isEmpty())
            return QDir::cleanPath(resolved + u'/' + tail.join(u'/'));
        const QFileInfo info(head);
        const QString parent = info.path();
        // At the root the parent equals the path, which ends the walk with the absolute path.
        if (parent == head)
            return absolute;
        tail.prepend(info.fileName());
        head = parent;
    }
}
} // namespace

QString SingleInstance::ServerName(const QString &databaseFile)
{
    // The key combines the user id and the canonical path. The same file under another spelling
    // gives the same name, and each user gets a separate one. The first 24 hex digits of the
    // SHA-256 keep the name short.
    const QByteArray key = QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n'
        + canonicalPath(databaseFile).toUtf8();
    return QStringLiteral("lumora-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
}

// Only computes the name; nothing listens until Follow or TakeOrHandOver claims it.
SingleInstance::SingleInstance(const QString &databaseFile, QObject *parent)
    : QObject(parent), m_name(ServerName(databaseFile))
{
}

SingleInstance::~SingleInstance()
{
    // The server was created with this object as parent, so Qt deletes it along with this object.
    if (m_server)
        m_server->close();
}

void SingleInstance::Release()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

SingleInstance::Claim SingleInstance::Follow(const QString &databaseFile, int answerWaitMs)
{
    const QString name = ServerName(databaseFile);
    // The same file is already claimed and served, so nothing changes.
    if (name == m_name && IsListening())
        return Claim::First;
    // The old name is given up before the new claim, so a failed claim leaves no name held.
    Release();
    m_name = name;
    return TakeOrHandOver(answerWaitMs);
}

bool SingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Ask SingleInstance::askToRaise(int answerWaitMs) const
{
    QLocalSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::connected, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToServer(m_name);
    // connectToServer may succeed or fail at once; the loop runs only while still connecting, and
    // for at most 2000 ms.
    if (socket.state() == QLocalSocket::ConnectingState) {
        timer.start(2000);
        loop.exec();
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return Ask::Refused;

    // Connected: someone is listening. It answers once its event loop runs.
    socket.write(RaiseRequest);
    QByteArray answer;
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (answer.contains('\n'))
            loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(answerWaitMs);
    // The loop is entered again until a full line arrives, the peer disconnects or answerWaitMs
    // runs out. The readAll after it picks up bytes that arrived as the loop ended.
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState && timer.isActive())
        loop.exec();
    answer += socket.readAll();
    // A listener busy beyond the wait, or one that answers something else, counts as Silent.
    return answer.startsWith(RaiseAnswer) ? Ask::Answered : Ask::Silent;
}

SingleInstance::Claim SingleInstance::TakeOrHandOver(int answerWaitMs)
{
    // Only one start at a time looks and takes the name.
    QLockFile lock(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    // The wait is longer than one ask by the lock's holder, which takes at most about 2000 +
    // answerWaitMs ms. The lock is freed on return, when it goes out of scope. By then this start
    // either listens or has handed over, so the next start finds a listener rather than removing
    // the socket file again.
    if (!lock.tryLock(answerWaitMs + 5000))
        return Claim::Unguarded;

    switch (askToRaise(answerWaitMs)) {
    case Ask::Answered:
        return Claim::HandedOver;
    case Ask::Silent:
        // Someone is listening but did not answer in time, so its socket file is left alone.
        return Claim::NoAnswer;
    case Ask::Refused:
        break;
    }
    // Nobody answers: a socket file left by a program that ended goes.
    QLocalServer::removeServer(m_name);
    auto *server = new QLocalServer(this);
    // UserAccessOption limits the socket to this user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        delete server;
        // A failed listen gives the same result as a lock that could not be taken.
        return Claim::Unguarded;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return Claim::First;
}

void SingleInstance::onConnection()
{
    // Takes every pending connection; each socket deletes itself once the peer disconnects.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Waits for a whole line. The first line decides: any line ends the connection, but
            // only the raise request gets an answer.
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line == RaiseRequest) {
                // RaiseRequested is emitted before the answer is written.
                emit RaiseRequested();
                socket->write(RaiseAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
