/*
 * Runs a Python radio station as a child process and learns its port from a file the child writes
 * into a temporary directory. The constructor blocks until that file exists or the polling gives
 * up. Check running() before using url() or port(), since a failed start leaves the port at 0.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

// The loopback radio of icyserver.py, for as long as this lives.
class IcyServer {
public:
    IcyServer() {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString portFile = m_dir.filePath(QStringLiteral("port"));
        m_server.start(QStringLiteral("python3"),
                       {QStringLiteral(KOVRA_SOURCE_DIR "/tests/stream/icyserver.py"),
                        QStringLiteral(KOVRA_TEST_DATA_DIR "/media"), portFile});
        // 200 polls of 25 ms give the server about 5 s to start.
        for (int i = 0; i < 200 && !QFile::exists(portFile); ++i)
            QThread::msleep(25);
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly))
            m_port = file.readAll().trimmed().toInt();
    }
    ~IcyServer() {
        m_server.closeWriteChannel(); // the server ends with its input
        // It gets 2 s to leave by itself; after a kill the second wait lets QProcess see the end
        // before it is destroyed.
        if (!m_server.waitForFinished(2000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
    bool running() const { return m_port > 0; }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    int port() const { return m_port; }

private:
    // Declared before the process and so destroyed after it.
    QTemporaryDir m_dir;
    QProcess m_server;
    int m_port = 0;
};
