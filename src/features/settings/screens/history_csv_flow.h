#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

namespace liftora {

class AppScope;
class DataCardState;
class HistoryImportDialogState;

// What the settings screen's "Export history (CSV)" and "Import history (CSV)" do once the
// system file dialog has given a path; the outcome is a notice.
namespace historycsv {

// Turns on the card's two CSV buttons and answers them with the flows below.
void connectToDataCard(DataCardState *card);

// The save dialog (a dated name in the documents folder), a question before a file that is not
// an earlier history export is replaced, then the export; the card shows that it runs.
QCoro::Task<void> exportThroughDialogs(QPointer<AppScope> scope, QPointer<DataCardState> card);
// The open dialog, then reading the file (the card shows that it runs) and the import dialog.
QCoro::Task<void> importThroughDialogs(QPointer<AppScope> scope, QPointer<DataCardState> card);

// Writes the history to `path`; `replaceAny`: the user agreed to replace whatever is there.
QCoro::Task<void> exportToFile(QPointer<AppScope> scope, QString path, bool replaceAny = true);

// Reads `path` and shows the import dialog with its preview (the import runs from there); a file
// that cannot be read at all is a notice instead. The dialog's state is a child of `owner`.
// `read` runs once the file has been read (or failed), before the dialog opens. Ends when the
// dialog has closed.
QCoro::Task<void> importFromFile(QPointer<AppScope> scope, QPointer<QObject> owner, QString path,
                                 std::function<void()> read = {});

// The texts of the export notices, in the window's language.
QString exportedNotice(int workouts, int sets);
QString exportFailedNotice(const QString &reason);
QString unreadableFileNotice(const QString &reason);

} // namespace historycsv

} // namespace liftora
