#pragma once

#include <QString>

class QFile;

// Files named by someone else (a restored backup, a pulled row, the assistant) are read only when
// they are plain files: opening a named pipe waits for a writer forever, and a device may do
// anything on open. Paths are checked before they are opened, and opened without waiting.
namespace liftora::regularfiles {

// Whether `path` names a regular file (through symbolic links).
bool isRegular(const QString &path);

// Opens `file` for reading on `path` when it names a regular file; false otherwise, with the
// reason in `error`. Never waits: the open itself does not block on a pipe that slipped in after
// the check, and what was opened is checked again.
bool openForReading(QFile &file, const QString &path, QString *error = nullptr);

} // namespace liftora::regularfiles
