#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A real SMTP server (smtp_server.py beside this file, run by Debian's
// Python) on 127.0.0.1 and a free port, for as long as the object lives.
// Every accepted message is read back as the server's parse of it.
class TestSmtpServer
{
public:
    static constexpr const char *User = "shop@example.com";
    static constexpr const char *Password = "s3cret'pw";
    static constexpr const char *Refused = "refused@example.com";

    TestSmtpServer()
    {
        const QString script = QStringLiteral(LUMORA_MAIL_TEST_DIR "/smtp_server.py");
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start("/usr/bin/python3", {script, "--dir", m_dir.path(), "--user", User, "--password", Password,
                                             "--refuse", Refused});
        QByteArray out;
        while (m_process.waitForReadyRead(10000)) {
            out += m_process.readAllStandardOutput();
            if (out.contains('\n'))
                break;
        }
        if (out.startsWith("READY "))
            m_port = out.mid(6).trimmed().toInt();
    }
    ~TestSmtpServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int Port() const { return m_port; }

    // The messages received so far, in arrival order.
    QList<QJsonObject> Messages() const
    {
        QList<QJsonObject> out;
        const QDir dir(m_dir.path());
        for (const QString &name : dir.entryList({"message-*.json"}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }
    void Forget()
    {
        const QDir dir(m_dir.path());
        for (const QString &name : dir.entryList({"message-*.json"}, QDir::Files))
            QFile::remove(dir.filePath(name));
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
