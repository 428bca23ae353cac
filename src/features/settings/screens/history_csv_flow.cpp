#include "history_csv_flow.h"

#include "history_import_dialog_state.h"

#include "core/common/exception.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace liftora::historycsv {

namespace {

constexpr const char *kContext = "HistoryCsv";
const QString kImportView = QStringLiteral("qrc:/qt/qml/Liftora/features/settings/screens/HistoryImportDialog.qml");
QString translated(const char *text) { return QCoreApplication::translate(kContext, text); }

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

QString exportedNotice(int workouts, int sets)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "History exported: %1 workouts, %2 sets.")).arg(workouts).arg(sets);
}

QString exportFailedNotice(const QString &reason)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Export failed: %1")).arg(reason);
}

QString unreadableFileNotice(const QString &reason)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "The file cannot be imported: %1")).arg(reason);
}

QCoro::Task<void> exportToFile(QPointer<AppScope> scope, QString path)
{
    if (!scope)
        co_return;
    QString notice;
    bool ok = false;
    try {
        auto exporting = transfer::exportHistoryCsv(scope->databaseProvider(), path, transfer::ExistingFile::replace);
        const transfer::HistoryExportSummary summary = co_await std::move(exporting);
        notice = exportedNotice(summary.workouts, summary.sets);
        ok = true;
    } catch (...) {
        notice = exportFailedNotice(failureText(std::current_exception()));
    }
    if (scope)
        ok ? scope->noticeHost()->success(notice) : scope->noticeHost()->warning(notice);
}

QCoro::Task<void> importFromFile(QPointer<AppScope> scope, QPointer<QObject> owner, QString path)
{
    if (!scope)
        co_return;
    std::shared_ptr<const transfer::ParsedHistory> parsed;
    std::optional<transfer::HistoryImportPreview> preview;
    QString failure;
    try {
        auto reading = transfer::readHistoryCsv(path);
        parsed = co_await std::move(reading);
        if (!scope)
            co_return;
        auto previewing = transfer::previewHistoryCsv(scope->databaseProvider(), parsed);
        preview = co_await std::move(previewing);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!scope || !owner) {
        transfer::releaseOnPool(parsed);
        co_return;
    }
    if (!preview) {
        scope->noticeHost()->warning(unreadableFileNotice(failure));
        co_return;
    }
    QPointer<HistoryImportDialogState> state =
        new HistoryImportDialogState(scope, path, parsed, std::move(*preview), owner);
    transfer::releaseOnPool(parsed);
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    DialogRequest request;
    request.kind = QStringLiteral("historyImport");
    request.data = {{QStringLiteral("view"), kImportView},
                    {QStringLiteral("state"), QVariant::fromValue<QObject *>(state.data())}};
    auto answer = scope->dialogHost()->show(std::move(request));
    co_await answer;
    if (state)
        state->dialogClosed();
}

} // namespace liftora::historycsv
