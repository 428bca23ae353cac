#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace liftora {

class AppScope;
class HistoryImportDialogState;

// What the settings screen's "Export history (CSV)" and "Import history (CSV)" do once the
// system file dialog has given a path; the outcome is a notice.
namespace historycsv {

// Writes the history to `path`. The save dialog asked before an existing file is replaced.
QCoro::Task<void> exportToFile(QPointer<AppScope> scope, QString path);

// Reads `path` and shows the import dialog with its preview (the import runs from there); a file
// that cannot be read at all is a notice instead. The dialog's state is a child of `owner`.
QCoro::Task<void> importFromFile(QPointer<AppScope> scope, QPointer<QObject> owner, QString path);

// The texts of the export notices, in the window's language.
QString exportedNotice(int workouts, int sets);
QString exportFailedNotice(const QString &reason);
QString unreadableFileNotice(const QString &reason);

} // namespace historycsv

} // namespace liftora
