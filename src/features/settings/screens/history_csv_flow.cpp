/*
 * Runs the history export and import for the user: the data card's signals start coroutines that
 * ask for a file, do the transfer and report with a notice or a dialog. The functions with dialogs
 * choose the path and mark the card as busy, then leave the work to exportToFile or
 * importFromFile, which turn failures of the transfer into notices. Scope, card and dialog state
 * can disappear during a wait, so they are held in QPointers and tested again afterwards.
 */
#include "history_csv_flow.h"

#include "data_card_state.h"
#include "history_import_dialog_state.h"
#include "import_library_lookup.h"

#include "core/common/exception.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

namespace liftora::historycsv {

namespace {

constexpr const char *kContext = "HistoryCsv";
// The QML view that the dialog request names; it must stay equal to the file's resource path,
// which is only resolved at run time.
const QString kImportView = QStringLiteral("qrc:/qt/qml/Liftora/features/settings/screens/HistoryImportDialog.qml");
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

// Rethrows the error to sort it by type: an Exception gives its own message, anything else goes
// through describeException. The pointer must not be null; both callers pass
// std::current_exception() from inside a handler.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.message();
    } catch (...) {
        return describeException(std::current_exception());
    }
}

} // namespace

// The first arg() fills %1 and the second %2, so 12 and 340 give "History exported: 12 workouts,
// 340 sets."
QString exportedNotice(int workouts, int sets)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "History exported: %1 workouts, %2 sets."))
        .arg(workouts)
        .arg(sets);
}

QString exportFailedNotice(const QString &reason)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Export failed: %1")).arg(reason);
}

QString unreadableFileNotice(const QString &reason)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "The file cannot be imported: %1")).arg(reason);
}

// A failed export ends as a warning and not as an exception, so callers can tidy up right after
// awaiting it. With `replaceAny` false an existing file is kept unless it is an earlier export.
QCoro::Task<void> exportToFile(QPointer<AppScope> scope, QString path, bool replaceAny)
{
    if (!scope)
        co_return;
    QString notice;
    bool ok = false;
    try {
        auto exporting = transfer::exportHistoryCsv(scope->databaseProvider(), path,
                                                    replaceAny ? transfer::ExistingFile::replace
                                                               : transfer::ExistingFile::keepUnlessEarlierExport);
        const transfer::HistoryExportSummary summary = co_await std::move(exporting);
        notice = exportedNotice(summary.workouts, summary.sets);
        ok = true;
    } catch (...) {
        notice = exportFailedNotice(failureText(std::current_exception()));
    }
    // The scope may have gone while the file was written; then the result is not reported.
    if (scope)
        ok ? scope->noticeHost()->success(notice) : scope->noticeHost()->warning(notice);
}

// `read` is called once reading and preview have succeeded or failed, but not when the scope
// vanishes on the way, so callers cannot count on it alone. `owner` becomes the parent of the
// dialog's state.
QCoro::Task<void> importFromFile(QPointer<AppScope> scope, QPointer<QObject> owner, QString path,
                                 std::function<void()> read)
{
    if (!scope)
        co_return;
    std::shared_ptr<const transfer::ParsedHistory> parsed;
    std::optional<transfer::HistoryImportPreview> preview;
    transfer::ImportOptions options;
    QString failure;
    try {
        auto reading = transfer::readHistoryCsv(path);
        parsed = co_await std::move(reading);
        if (!scope)
            co_return;
        auto lookingUp = importLibraryLookup(scope);
        // Set before the preview, which takes these options.
        options.library = co_await std::move(lookingUp);
        if (!scope)
            co_return;
        auto previewing = transfer::previewHistoryCsv(scope->databaseProvider(), parsed, options);
        preview = co_await std::move(previewing);
    } catch (...) {
        // An empty `preview` together with this text marks the failure further down; errors from
        // reading, library lookup and preview all arrive here.
        failure = failureText(std::current_exception());
    }
    // Comes before the dialog opens, so that the caller stops showing that it waits. The test is
    // needed because calling an empty std::function throws.
    if (read)
        read();
    // Without an owner the state would have no parent to delete it, so no dialog is opened.
    if (!scope || !owner) {
        transfer::releaseOnPool(parsed);
        co_return;
    }
    if (!preview) {
        scope->noticeHost()->warning(unreadableFileNotice(failure));
        co_return;
    }
    // Parented to the owner and tracked by a QPointer, because the owner may delete it while the
    // dialog is open.
    QPointer<HistoryImportDialogState> state =
        new HistoryImportDialogState(scope, path, parsed, std::move(*preview), owner);
    // Must come after the preview, since moving leaves options.library without its content.
    state->setLibrary(std::move(options.library));
    transfer::releaseOnPool(parsed);
    // Keeps the QML engine's garbage collector from deleting the state once the view has received
    // it.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    DialogRequest request;
    request.kind = QStringLiteral("historyImport");
    request.data = {{QStringLiteral("view"), kImportView},
                    {QStringLiteral("state"), QVariant::fromValue<QObject *>(state.data())}};
    auto answer = scope->dialogHost()->show(std::move(request));
    co_await answer;
    // The dialog's answer is not looked at; the state is told of the closing in any case, if it
    // still exists.
    if (state)
        state->dialogClosed();
}

namespace {

// The patterns stay outside the translated texts, so a translation cannot change them.
QStringList csvFilters()
{
    return {translated(QT_TRANSLATE_NOOP("HistoryCsv", "CSV files")) + QStringLiteral(" (*.csv)"),
            translated(QT_TRANSLATE_NOOP("HistoryCsv", "All files")) + QStringLiteral(" (*)")};
}

// The first 4096 bytes are enough for the test. A file that cannot be opened counts as foreign, so
// the user is asked before it is replaced.
bool isEarlierExport(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && transfer::isHistoryExport(file.read(4096));
}

} // namespace

// The card is also the context object of both connections, so they end with it and the captured
// pointer stays valid. Calling this twice would start each flow twice per click.
void connectToDataCard(DataCardState *card)
{
    card->setHistoryCsvAvailable(true);
    QObject::connect(card, &DataCardState::historyCsvExportRequested, card, [card] {
        // A QCoro task starts at once and runs on after its handle is dropped, so nobody has to
        // wait for it.
        auto task = exportThroughDialogs(card->scope(), card);
        Q_UNUSED(task)
    });
    QObject::connect(card, &DataCardState::historyCsvImportRequested, card, [card] {
        auto task = importThroughDialogs(card->scope(), card);
        Q_UNUSED(task)
    });
}

QCoro::Task<void> exportThroughDialogs(QPointer<AppScope> scope, QPointer<DataCardState> card)
{
    if (!scope)
        co_return;
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Save;
    options.title = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Export history as CSV"));
    options.nameFilters = csvFilters();
    options.folder = FileChooser::documentsFolder();
    options.rememberAs = QStringLiteral("csv");
    options.suggestedName = QStringLiteral("liftora-history-%1.csv").arg(QDate::currentDate().toString(Qt::ISODate));
    QString path = co_await scope->fileChooserProvider()->choose(options);
    if (!scope || path.isEmpty())
        co_return;
    // "history" becomes "history.csv", while a name with a dot, such as "history.txt", is kept.
    // This has to precede the check below, which must look at the file that will really be
    // written.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".csv");
    const QFileInfo target(path);
    if (target.isFile() && !isEarlierExport(path)) {
        DialogRequest ask;
        ask.title = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Replace this file?"));
        ask.message = translated(QT_TRANSLATE_NOOP("HistoryCsv", "\"%1\" exists and is not a Liftora history export. "
                                                                 "Replace it with the history?"))
                          .arg(target.fileName());
        ask.confirmLabel = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Replace"));
        ask.cancelLabel = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Cancel"));
        ask.destructive = true;
        const bool replace = co_await scope->dialogHost()->confirm(ask);
        if (!replace || !scope)
            co_return;
    }
    // Begins only after the questions, so the card is not busy while a dialog waits. If other work
    // runs, the export stops here; if the card is gone, it goes on without one.
    if (card && !card->beginWork(translated(QT_TRANSLATE_NOOP("HistoryCsv", "Writing the history…"))))
        co_return;
    // Any file may be replaced by now: it is missing, an earlier export, or the user has agreed.
    auto exporting = exportToFile(scope, path, true);
    co_await std::move(exporting);
    if (card)
        card->endWork();
}

QCoro::Task<void> importThroughDialogs(QPointer<AppScope> scope, QPointer<DataCardState> card)
{
    if (!scope)
        co_return;
    FileChooserOptions options;
    options.mode = FileChooserOptions::Mode::Open;
    options.title = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Import history from CSV"));
    options.nameFilters = csvFilters();
    options.folder = FileChooser::documentsFolder();
    options.rememberAs = QStringLiteral("csv");
    const QString path = co_await scope->fileChooserProvider()->choose(options);
    // Unlike the export, this needs the card, which owns the dialog's state.
    if (!scope || path.isEmpty() || !card)
        co_return;
    if (!card->beginWork(translated(QT_TRANSLATE_NOOP("HistoryCsv", "Reading the file…"))))
        co_return;
    // The card waits while the file is read; the dialog then shows the preview and the import.
    QPointer<DataCardState> waiting = card;
    // The callback has its own QPointer, as the card may be gone by the time the file is read.
    auto importing = importFromFile(scope, QPointer<QObject>(card.data()), path, [waiting] {
        if (waiting)
            waiting->endWork();
    });
    co_await std::move(importing);
    // Covers the ways out of importFromFile that do not call `read`; otherwise the card would stay
    // busy.
    if (card)
        card->endWork();
}

} // namespace liftora::historycsv
