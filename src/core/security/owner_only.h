#pragma once

#include <QString>

class QFileDevice;
class QSaveFile;

// A person's data is readable by that person only: files 0600, folders 0700, whatever the
// process's umask. On systems without POSIX modes (Windows, where per-user folders are already
// private) these only create what is missing.
namespace liftora::owneronly {

enum class Existing { narrow, keep };

// Creates `folder` and every missing parent owner-only (a parent made open to others would let
// them swap the folder). An existing folder is narrowed unless it is the user's own (the
// documents folder: `keep`); existing parents are left as they are. False when it cannot be
// created.
bool makeFolder(const QString &folder, Existing existing = Existing::narrow);

// Narrows an existing folder or file to owner-only; nothing when it does not exist.
void narrowFolder(const QString &folder);
void narrowFile(const QString &file);

// Makes sure `file` exists owner-only before anyone else writes it: created empty (0600) when
// missing, narrowed when present. Its folder must exist. False when it cannot be created.
bool makeFile(const QString &file);

// Narrows a file just opened for writing (a QSaveFile's file beside its target, which Qt creates
// with 0666 less the umask) before anything is written to it. False when that failed.
bool narrowOpenFile(QFileDevice &file);

// Opens a QSaveFile for writing so that what it writes is never open to others, not for a moment:
// Qt makes the file beside a missing target with 0666 less the umask and gives the one beside an
// existing target that target's mode, so the target is first made (empty) or narrowed owner-only.
// `madeTarget` says whether it was made here: then the caller removes it when nothing is
// committed. False when it cannot be opened, with the reason in `error`.
bool openSaveFile(QSaveFile &file, bool *madeTarget, QString *error);

} // namespace liftora::owneronly
