#pragma once

#include "core/config/app_flavor.h"

#include <QString>
#include <QUrl>

#include <optional>

// Paths and addresses that come from outside (a pulled row, the assistant, the profile answer)
// are opened only in forms that stay on this machine or use a secure transport.
namespace liftora {

enum class PathRules { posix, windows };

// True for a full path on this machine's own file system: "/..." on Linux and macOS, "C:\..." or
// "C:/..." on Windows. Refused: relative paths, UNC and device paths ("\\host\share\x.png",
// "//host/share", "\\?\..."), URLs ("file:", "qrc:", "http:", ...) and Qt resource paths (":/...").
// A UNC path would make the system contact another machine just by looking at the file.
bool isLocalAbsolutePath(const QString &path);
bool isLocalAbsolutePath(const QString &path, PathRules rules);

// The photo path of a restored or pulled exercise when it may be stored: a local absolute path
// that names a regular file, or nothing yet (the photo of another device, a file that went).
// Anything else (a named pipe, a device, a folder, a share, a URL) gives nothing, so no screen
// ever opens it.
std::optional<QString> outsidePhotoPath(const std::optional<QString> &path);

// The address of a profile picture when it may be loaded: "https:" with a host, or in a `local`
// build also "http:" to this machine (the stand-in). Anything else gives an empty URL, and the
// initials are shown instead. The flavour is the build's (`AppEnvironment::current()`).
QUrl loadablePictureUrl(const QString &address, AppFlavor flavor);

} // namespace liftora
