/*
 * Tells plain files from pipes, devices and folders, and opens only plain ones for reading. On
 * Unix openForReading() checks the name, opens without blocking and then checks the descriptor,
 * since the name may lead elsewhere by then. On other systems it relies on isRegular() and QFile's
 * own open.
 */
#include "regular_files.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace liftora::regularfiles {

#if defined(Q_OS_UNIX)
bool isRegular(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool openForReading(QFile &file, const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file named"));
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(before.st_mode))
        return fail(QStringLiteral("not a regular file"));
    // O_NONBLOCK: a pipe put there since the check opens at once instead of waiting for a writer;
    // on a regular file it changes nothing. O_NOCTTY: a terminal never becomes ours.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat opened {};
    // fstat looks at what was opened, not at the name, so a swap after the first check is caught
    // here. No QFile owns the descriptor yet, so it is closed by hand.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // From success on, `file` owns the descriptor and closes it; after a failure it is still ours
    // to close. Opening by descriptor leaves the name of `file` unset, unlike the other branch.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}
#else
bool isRegular(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool openForReading(QFile &file, const QString &path, QString *error)
{
    if (!isRegular(path)) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
#endif

} // namespace liftora::regularfiles
