/*
 * Creates files and folders that their owner alone can use, and tightens the mode of those already
 * there. On Unix the creating call itself is given the final mode, while existing entries go
 * through narrow(). openSaveFile() builds on the other functions: makeFile() settles the target
 * first, then narrowOpenFile() settles the file Qt writes beside it. On other systems the
 * narrowing functions do nothing to modes.
 */
#include "owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace liftora::owneronly {

#if defined(Q_OS_UNIX)
namespace {
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kFolderMode = S_IRWXU;

void narrow(const QString &path, mode_t mode, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // Not through a symbolic link: the link's target may be anyone's.
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // The kind must match too: 0700 would make a file executable, and 0600 would stop its owner
    // entering a folder.
    if (folder != S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return;
    // The mask takes in the setuid, setgid and sticky bits, so a folder at 02700 is also brought
    // to 0700.
    if ((info.st_mode & 07777) != mode)
        ::chmod(native.constData(), mode);
}
} // namespace

bool makeFolder(const QString &folder, Existing existing)
{
    if (folder.isEmpty())
        return false;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // The missing part of the path, outermost first.
    QStringList missing;
    QString present = QDir::cleanPath(absolute);
    // Climbs until something exists. For /home/u/a/b with only /home/u present, `missing` becomes
    // /home/u/a, /home/u/a/b, the order mkdir needs.
    while (!QFileInfo::exists(present)) {
        missing.prepend(present);
        const QString parent = QFileInfo(present).absolutePath();
        // The root is its own parent; without this test the climb would not end.
        if (parent == present)
            return false;
        present = parent;
    }
    for (const QString &path : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(path).constData(), kFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST above is also what mkdir gives when a plain file has the name, so the result is
    // checked.
    if (!QFileInfo(absolute).isDir())
        return false;
    if (existing == Existing::narrow)
        narrow(absolute, kFolderMode, true);
    return true;
}

void narrowFolder(const QString &folder)
{
    if (!folder.isEmpty())
        narrow(QFileInfo(folder).absoluteFilePath(), kFolderMode, true);
}

void narrowFile(const QString &file)
{
    if (!file.isEmpty())
        narrow(QFileInfo(file).absoluteFilePath(), kFileMode, false);
}

bool makeFile(const QString &file)
{
    const QByteArray native = QFile::encodeName(file);
    // O_EXCL makes the test and the creation one step, and contents already there are not
    // truncated.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
        // The umask only takes bits away, so the file is 0600 under any umask.
        ::close(fd);
        return true;
    }
    if (errno != EEXIST)
        return false;
    narrowFile(file);
    return true;
}

bool narrowOpenFile(QFileDevice &file)
{
    const int fd = file.handle();
    // Works on the descriptor, so the mode goes to the file that is open, whatever its name leads
    // to now.
    return fd >= 0 && ::fchmod(fd, kFileMode) == 0;
}
#else
bool makeFolder(const QString &folder, Existing)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

void narrowFolder(const QString &) {}
void narrowFile(const QString &) {}

bool makeFile(const QString &file)
{
    QFile handle(file);
    if (handle.exists())
        return true;
    return handle.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool narrowOpenFile(QFileDevice &file)
{
    return file.isOpen();
}
#endif

bool openSaveFile(QSaveFile &file, bool *madeTarget, QString *error)
{
    const QString target = file.fileName();
    *madeTarget = !QFileInfo::exists(target);
    if (!makeFile(target)) {
        *madeTarget = false;
        *error = QStringLiteral("the file cannot be created");
        return false;
    }
    if (file.open(QIODevice::WriteOnly) && narrowOpenFile(file))
        return true;
    *error = file.errorString();
    // Only the empty file made here is removed; a target that was there before keeps its contents.
    if (*madeTarget)
        QFile::remove(target);
    *madeTarget = false;
    return false;
}

} // namespace liftora::owneronly
