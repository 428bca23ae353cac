#pragma once

#include "backup.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace liftora {

class AppScope;

namespace transfer {

// Whoever shows that work runs (the settings screen's data card); every hook is optional.
struct WorkView {
    // Work starts, described by `text`; false refuses it (other work runs).
    std::function<bool(const QString &text)> begin;
    // How far it is, in thousandths, to be read while it runs.
    std::function<void(Progress)> follow;
    std::function<void()> end;
};

// Export and restore as the user and the assistant run them: the work view says that it runs,
// a notice reports the counts or the failure, and failures are thrown as well.
QCoro::Task<BackupExport> runBackupExport(QPointer<AppScope> scope, WorkView view, QString path, Overwrite overwrite);
QCoro::Task<BackupRestore> runBackupRestore(QPointer<AppScope> scope, WorkView view, QString path,
                                            RestoreOptions options = {});
// Reads the file and counts what each restore mode would do, the work view showing it; a
// failure is a notice and thrown.
QCoro::Task<BackupPreview> runBackupPreview(QPointer<AppScope> scope, WorkView view, QString path);

// The user's way: the save dialog (a backup name in the documents folder), a question before a
// file that is not a backup is replaced, then the export. Nothing when the user cancels or the
// export failed (the notice said why).
QCoro::Task<std::optional<BackupExport>> exportBackupThroughDialogs(QPointer<AppScope> scope, WorkView view);
// The open dialog, the file's preview, a question with the counts of both modes ("Merge" or
// "Back to the backup", and that photos are not part of a backup), for going back whether what
// was added since stays, then the restore.
QCoro::Task<std::optional<BackupRestore>> restoreBackupThroughDialogs(QPointer<AppScope> scope, WorkView view);

} // namespace transfer
} // namespace liftora
