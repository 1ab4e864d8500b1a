#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

// Puts an empty read-only file system on the folder `path`, in a mount
// namespace of this test process's own, so that even root cannot write
// there (a mode is no bar to root). Empty on success, else why not, for a
// GTEST_SKIP. unmount() takes it off again, so the folder can be removed.
inline QString mountReadOnly(const QString &path) {
    const QByteArray target = QFile::encodeName(path);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("no mount namespace of our own: ") + std::strerror(errno);
    if (::mount("tmpfs", target.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0)
        return QStringLiteral("cannot mount a read-only file system: ") + std::strerror(errno);
    return {};
}

inline void unmount(const QString &path) {
    ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}
