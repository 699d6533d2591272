#pragma once

// Real servers on loopback for the network tests: the origin (tests/net/origin.py) and
// tinyproxy with a generated configuration. Each is started on a free port, waited for,
// and killed when its owner goes. Nothing here reaches beyond 127.0.0.1.

#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <sys/prctl.h>

namespace netkit {

inline bool waitForPort(int port, QProcess& process, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

inline int freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

class Server {
public:
    // A server dies with the test, even when the test itself is killed or aborts.
    Server()
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server() { stop(); }
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
    int port = 0;
};

// The origin: serves the routes of origin.py and logs every request it receives.
class Origin : public Server {
public:
    // listsFolder: where "/list/<name>" reads banner lists from.
    bool start(const QString& listsFolder = QString())
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        logPath = dir.filePath(QStringLiteral("requests.log"));
        process.setProgram(python);
        process.setArguments({QStringLiteral(TINTABEL_SOURCE_DIR "/tests/net/origin.py"), logPath,
                              listsFolder.isEmpty() ? dir.path() : listsFolder});
        process.start();
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(10000))
            return false;
        port = process.readLine().trimmed().toInt();
        return port > 0 && waitForPort(port, process);
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }
    QString base() const { return url(QStringLiteral("/")); }
    // The requests received since the last clear, oldest first.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        for (const QByteArray& line : readFile(logPath).split('\n'))
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }
    QStringList paths() const
    {
        QStringList out;
        for (const QJsonObject& r : requests())
            out << r.value(QStringLiteral("path")).toString();
        return out;
    }
    void clear() { QFile::remove(logPath); }

    QTemporaryDir dir;
    QString logPath;
};

// tinyproxy on a free loopback port; with credentials when a user is given.
class Proxy : public Server {
public:
    bool start(const QString& user = QString(), const QString& password = QString())
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
        if (program.isEmpty())
            return false;
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = freePort();
            QByteArray conf = QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 20\nMaxClients 20\n"
                                             "Allow 127.0.0.1\nLogLevel Critical\n")
                                  .arg(port)
                                  .toUtf8();
            if (!user.isEmpty())
                conf += QStringLiteral("BasicAuth %1 %2\n").arg(user, password).toUtf8();
            const QString confPath = dir.filePath(QStringLiteral("tinyproxy.conf"));
            if (!writeFile(confPath, conf))
                return false;
            process.setProgram(program);
            process.setArguments({QStringLiteral("-d"), QStringLiteral("-c"), confPath});
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start();
            if (process.waitForStarted(5000) && waitForPort(port, process))
                return true;
            stop();
        }
        return false;
    }
    QTemporaryDir dir;
};

// True when a request came through tinyproxy (it adds its Via header).
inline bool viaProxy(const QJsonObject& request)
{
    return request.value(QStringLiteral("via")).toString().contains(QLatin1String("tinyproxy"));
}

inline bool carriesCredentials(const QJsonObject& request)
{
    return !request.value(QStringLiteral("authorization")).toString().isEmpty()
        || !request.value(QStringLiteral("proxyAuthorization")).toString().isEmpty();
}

} // namespace netkit
