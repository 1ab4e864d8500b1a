#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A pipe that already holds `contents` from a writer that stays until the
// object goes or 3 s have passed. A reader that waits on the pipe therefore
// gets the contents and then waits for the writer to leave: it never hangs
// the test, and a reader that takes the pipe for a file is seen to accept it.
class FilledPipe {
public:
    FilledPipe(const QString &path, const QByteArray &contents) {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0)
            return;
        // Read and write: opening a pipe so never waits for the other end.
        m_fd = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0 || ::write(m_fd, contents.constData(), contents.size()) != contents.size())
            return;
        m_ready = true;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_leaving; });
            ::close(m_fd);
        });
    }
    ~FilledPipe() {
        {
            std::lock_guard lock(m_mutex);
            m_leaving = true;
        }
        m_done.notify_one();
        if (m_watchdog.joinable())
            m_watchdog.join();
        else if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ready() const { return m_ready; }

private:
    int m_fd = -1;
    bool m_ready = false;
    bool m_leaving = false;
    std::mutex m_mutex;
    std::condition_variable m_done;
    std::thread m_watchdog;
};
