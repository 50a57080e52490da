/*
 * Runs permission checks as an ordinary user. As root, `Run` forks a child that drops to the
 * unprivileged ids, runs `work`, writes its bytes into a pipe and leaves with `_exit`. The parent
 * reads the pipe to end-of-file, reaps the child and returns the bytes, or a "child failed" text.
 * Without root, `work` runs in-process. `HandOver` gives a folder tree to the same ids so that the
 * child can reach it.
 */
#include "Unprivileged.h"

#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Unprivileged {

namespace {
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
} // namespace

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

QByteArray Run(const std::function<QByteArray()> &work)
{
    if (!RunningAsRoot())
        return work();
    int fds[2];
    if (::pipe(fds) != 0)
        return "child failed: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "child failed: no fork";
    }
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray out;
        // Groups are dropped first, because setgroups and setgid need root and setuid gives it up.
        // The final `geteuid` check confirms the drop.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0
            || ::geteuid() == 0) {
            out = "child failed: cannot drop privileges";
        } else {
            try {
                // No exception may leave the child, so each one becomes text for the parent.
                out = work();
            } catch (const std::exception &e) {
                out = QByteArray("child failed: ") + e.what();
            } catch (...) {
                out = "child failed: exception";
            }
        }
        qsizetype done = 0;
        // Loops over partial writes and stops on an error.
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fds[1]);
        // No destructors or exit handlers: the parent's connections and
        // files stay as they are.
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    for (;;) {
        // Reads until end-of-file (0). EINTR retries; any other error stops reading.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child always calls `_exit(0)`, so any other status means it ended abnormally, e.g. by a
    // signal. The raw status number is reported.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: status " + QByteArray::number(status);
    return out;
}

void HandOver(const QString &path)
{
    if (!RunningAsRoot())
        return;
    const auto give = [](const QString &p) {
        // `lchown` changes symbolic links themselves, not their targets.
        if (::lchown(QFile::encodeName(p).constData(), kNobody, kNogroup) != 0)
            qWarning("cannot hand over %s", qPrintable(p));
    };
    give(path);
    // Hidden and System include dot files and broken links, so the whole tree is handed over.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

} // namespace Unprivileged
