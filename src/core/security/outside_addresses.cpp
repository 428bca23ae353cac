#include "outside_addresses.h"

#include "regular_files.h"

#include <QFileInfo>

#include <QHostAddress>

namespace liftora {

namespace {
bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
} // namespace

bool isLocalAbsolutePath(const QString &path, PathRules rules)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return false;
    // Two leading separators name another machine (or a device namespace) on Windows; POSIX
    // leaves "//" to the implementation, so it is refused everywhere.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return false;
    if (rules == PathRules::posix)
        return path.startsWith(u'/');
    // A drive letter, a colon and a separator; "C:x" is relative to that drive's current folder.
    return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' && isSeparator(path[2]);
}

bool isLocalAbsolutePath(const QString &path)
{
#if defined(Q_OS_WIN)
    return isLocalAbsolutePath(path, PathRules::windows);
#else
    return isLocalAbsolutePath(path, PathRules::posix);
#endif
}

std::optional<QString> outsidePhotoPath(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return path;
    // The form is checked before the file system is asked: a share's path contacts its host.
    if (!isLocalAbsolutePath(*path))
        return std::nullopt;
    // Nothing there (a dangling link too) is kept; whatever exists must be a plain file.
    if (!QFileInfo::exists(*path))
        return path;
    return regularfiles::isRegular(*path) ? path : std::nullopt;
}

QUrl loadablePictureUrl(const QString &address, AppFlavor flavor)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    if (url.scheme() == QLatin1String("https"))
        return url;
    if (url.scheme() != QLatin1String("http") || flavor != AppFlavor::local)
        return {};
    if (url.host() == QLatin1String("localhost"))
        return url;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback() ? url : QUrl();
}

} // namespace liftora
