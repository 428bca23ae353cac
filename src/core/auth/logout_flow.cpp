/*
 * Takes a user from the sign-out question to an emptied device without silently losing local
 * changes. `performSafeLogout` counts what would be lost, asks, runs a push with a limited wait
 * and warns if that did not succeed; `logoutOrReport` then does the actual sign-out and removes
 * the photos. The push, the progress dialog and the waiting flow run as separate coroutines that
 * meet in one `PushOutcome`, whose signal wakes the flow and whose flags say why. The text
 * functions build the paragraphs about lost data.
 */
#include "logout_flow.h"

#include "auth_service.h"

#include "../common/exception.h"
#include "../database/database.h"
#include "../l10n/language_controller.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../services/photo_service.h"
#include "../sync/sync_service.h"
#include "../transfer/backup_flow.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcLogout, "liftora.auth")

// Tells when the push ended and how, or that the user stopped waiting for it; the push itself
// is never cancelled.
class PushOutcome : public QObject {
    Q_OBJECT
public:
    bool done = false;
    // Means something only once `done` is set.
    bool ok = false;
    bool cancelled = false;
    void finish(bool succeeded)
    {
        // The flags are set before the signal, because whoever it wakes reads them to learn what
        // happened.
        done = true;
        ok = succeeded;
        Q_EMIT finished();
    }
    void cancel()
    {
        // `done` stays false, which tells a stopped wait from a finished push. The signal is the
        // same, so one wait covers both endings.
        cancelled = true;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

// Marks the progress dialog, so only it is closed once the push has ended.
const QString kPushProgress = QStringLiteral("signOutPush");

bool showsPushProgress(DialogHost *host)
{
    // The open dialog is recognised by the marker in its data, so a different dialog that took its
    // place is not answered by mistake.
    return host->isOpen()
           && host->current().value(QStringLiteral("data")).toMap().value(QStringLiteral("progressOf"))
                  == kPushProgress;
}

// Shows the progress while the push runs; its cancel (or dismissing it) stops the sign-out.
QCoro::Task<void> showPushProgress(QPointer<DialogHost> host, DialogRequest progress, QPointer<PushOutcome> outcome)
{
    // The flow closes this dialog itself by answering with the marker. Another answer while the
    // push is still running comes from the user and counts as cancel.
    const QVariant answer = co_await host->show(std::move(progress));
    if (outcome && !outcome->done && !outcome->cancelled && answer != QVariant(kPushProgress))
        outcome->cancel();
}

// Turns the push into a plain yes or no. Exceptions end here, because nobody awaits this coroutine
// and they would otherwise be lost.
QCoro::Task<void> runPush(SyncService *sync, QPointer<PushOutcome> outcome)
{
    bool ok = false;
    try {
        co_await sync->push();
        ok = true;
    } catch (...) {
        qCInfo(lcLogout).noquote() << "Push before sign-out failed:" << describeException(std::current_exception());
    }
    // The flow may have stopped waiting and deleted the outcome long before a slow push ends,
    // hence the guarded pointer.
    if (outcome)
        outcome->finish(ok);
}
} // namespace

QString unsyncedWarningText(int count, const AppLocalizations &l10n)
{
    // Singular and plural are whole sentences, so each language words them its own way.
    const QString pending =
        count == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "You have 1 change that is not on the "
                                                                            "server yet. The server cannot be reached "
                                                                            "right now."))
                   : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "You have %1 changes that are not on the "
                                                                            "server yet. The server cannot be reached "
                                                                            "right now."))
                         .arg(count);
    const QString lost =
        count == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "If you sign out now, it will be lost."))
                   : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "If you sign out now, they will be lost."));
    return pending + QStringLiteral("\n\n") + lost;
}

QString localWorkoutsText(int count, const AppLocalizations &l10n)
{
    if (count <= 0)
        return {};
    return count == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 workout is kept only on this device "
                                                                               "and will be deleted."))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 workouts are kept only on this "
                                                                               "device and will be deleted."))
                            .arg(count);
}

QString localDataText(int workouts, int routines, const AppLocalizations &l10n)
{
    // With neither workouts nor routines this gives the empty text of `localWorkoutsText`.
    if (routines <= 0)
        return localWorkoutsText(workouts, l10n);
    if (workouts <= 0)
        return routines == 1
                   ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 routine is kept only on this device "
                                                                            "and will be deleted."))
                   : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 routines are kept only on this "
                                                                            "device and will be deleted."))
                         .arg(routines);
    // Each count is worded on its own and then put into the joint sentence: 3 workouts and 1
    // routine give "3 workouts and 1 routine are kept only on this device and will be deleted."
    const QString workoutCount =
        workouts == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 workout"))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 workouts")).arg(workouts);
    const QString routineCount =
        routines == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 routine"))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 routines")).arg(routines);
    return l10n
        .translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 and %2 are kept only on this device and will be "
                                                           "deleted."))
        .arg(workoutCount, routineCount);
}

QCoro::Task<void> logoutOrReport(QPointer<AppScope> scope)
{
    if (!scope)
        co_return;
    // The photos go with the rows that name them; read before the rows are gone, removed only
    // once they are (a failed wipe keeps rows whose pictures must still be there).
    QStringList photos;
    // Failing to read the paths does not stop the sign-out: the list stays empty and the removal
    // below is skipped.
    try {
        photos = co_await scope->databaseProvider()->getAllImagePaths();
    } catch (...) {
        qCWarning(lcLogout).noquote() << "The exercise photos stay: their paths could not be read:"
                                      << describeException(std::current_exception());
    }
    if (!scope)
        co_return;
    // An empty text stands for success from here on. The dialog has to wait until after the try
    // block, since `co_await` is not allowed in a catch handler.
    QString failure;
    try {
        co_await scope->authServiceProvider()->logout();
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    // Reached with an empty `failure` only when `logout` did not throw, so the pictures outlive a
    // failed sign-out.
    if (failure.isEmpty() && scope && !photos.isEmpty()) {
        const int removed = co_await scope->photoServiceProvider()->removePhotos(photos);
        qCInfo(lcLogout) << "Removed" << removed << "exercise photos of" << photos.size();
    }
    if (failure.isEmpty() || !scope)
        co_return;
    qCWarning(lcLogout).noquote() << "Sign-out incomplete:" << failure;
    const AppLocalizations l10n = scope->languageController()->localizations();
    DialogRequest notice;
    notice.title = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sign-out failed"));
    notice.message = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "The sign-in could not be removed from "
                                                                            "this device. Please try again.\n\n%1"))
                         .arg(failure);
    notice.confirmLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "OK"));
    notice.cancelLabel = QString();
    QCoro::Task<bool> telling = scope->dialogHost()->confirm(notice);
    co_await std::move(telling);
}

// Takes the question by value, so the extra button stays out of the caller's request.
QCoro::Task<bool> askOfferingBackup(QPointer<QObject> screen, QPointer<AppScope> scope, DialogRequest question,
                                    QString backupLabel)
{
    // Something would be lost: the question offers a backup first, and is asked again after it.
    question.data.insert(QStringLiteral("alternativeLabel"), backupLabel);
    question.data.insert(QStringLiteral("alternativeIcon"), QStringLiteral("backup"));
    for (;;) {
        if (!screen || !scope)
            co_return false;
        const DialogHost::Answer answer = co_await scope->dialogHost()->ask(question);
        if (!screen || !scope)
            co_return false;
        // Anything but the backup button ends the loop, and only an explicit yes returns true;
        // dismissing the question therefore counts as no.
        if (answer != DialogHost::Answer::alternative)
            co_return answer == DialogHost::Answer::yes;
        // The question comes back however the export ended, so a cancelled export never leads
        // straight to the loss of data.
        co_await transfer::exportBackupThroughDialogs(scope, {});
    }
}

QCoro::Task<void> performSafeLogout(QPointer<QObject> screen, QPointer<AppScope> scope,
                                    std::chrono::milliseconds pushTimeout, std::chrono::milliseconds progressDelay)
{
    if (!screen || !scope)
        co_return;
    // Workouts and routines are never pushed: the question says how many go with the sign-out.
    const int workouts = co_await scope->databaseProvider()->countLocalWorkouts();
    if (!screen || !scope)
        co_return;
    const int routines = co_await scope->databaseProvider()->countLocalRoutines();
    if (!screen || !scope)
        co_return;
    // This count only decides whether a backup is offered; the push below relies on a fresh one.
    const int pending = co_await scope->databaseProvider()->countUnsyncedItems();
    if (!screen || !scope)
        co_return;
    const AppLocalizations l10n = scope->languageController()->localizations();
    const QString backupFirst = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Export backup first"));
    DialogRequest confirm;
    confirm.title = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Really sign out?"));
    confirm.message = l10n.translate(
        "SignOut", QT_TRANSLATE_NOOP("SignOut", "After signing out you will see the sign-in screen. Your data stays "
                                                "on the server."));
    if (workouts > 0 || routines > 0)
        confirm.message += QStringLiteral("\n\n") + localDataText(workouts, routines, l10n);
    confirm.cancelLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Cancel"));
    confirm.confirmLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sign out"));
    bool yes = false;
    if (workouts > 0 || routines > 0 || pending > 0)
        yes = co_await askOfferingBackup(screen, scope, confirm, backupFirst);
    else
        yes = co_await scope->dialogHost()->confirm(confirm);
    // Up to this point nothing has been changed, so stopping here needs no clean-up.
    if (!yes || !screen || !scope)
        co_return;

    // Counted again because the question may have stood open for a long time, with changes made or
    // synchronised meanwhile. With 0 the push is skipped altogether.
    const int unsynced = co_await scope->databaseProvider()->countUnsyncedItems();
    if (!screen || !scope)
        co_return;
    if (unsynced > 0) {
        // Has no parent, so this flow must delete it on both ways out: after a cancel and after
        // reading the result.
        auto *outcome = new PushOutcome;
        QPointer<PushOutcome> watched(outcome);
        QElapsedTimer waited;
        waited.start();
        // Started without being awaited. Dropping the task object does not stop a QCoro coroutine,
        // so the push runs on beside this flow.
        auto push = runPush(scope->syncServiceProvider(), watched);
        Q_UNUSED(push)
        // A quick push passes without a flash of progress; a slow one shows it, with a way out.
        const bool withProgress = progressDelay < pushTimeout;
        // The push can end before it ever suspends. Its signal would then have passed already, and
        // waiting for it would use up the whole time limit.
        if (!outcome->done)
            co_await qCoro(outcome, &PushOutcome::finished, withProgress ? progressDelay : pushTimeout);
        if (!outcome->done && withProgress && screen && scope) {
            // The first wait counts towards the limit: with the defaults of 15 s and 400 ms about
            // 14.6 s remain. The minimum of 1 ms keeps the second wait from getting a zero or
            // negative timeout.
            const auto left =
                std::max(pushTimeout - std::chrono::milliseconds(waited.elapsed()), std::chrono::milliseconds(1));
            DialogRequest progress;
            progress.title = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sending your changes"));
            progress.message = l10n.translate(
                "SignOut", QT_TRANSLATE_NOOP("SignOut", "Your changes are being sent to the server before you sign "
                                                        "out."));
            progress.cancelLabel = confirm.cancelLabel;
            progress.data.insert(QStringLiteral("busy"), true);
            progress.data.insert(QStringLiteral("progressOf"), kPushProgress);
            QPointer<DialogHost> host(scope->dialogHost());
            // Also runs beside this flow, so the wait below can end through the push, the user's
            // cancel or the timeout.
            auto showing = showPushProgress(host, progress, watched);
            Q_UNUSED(showing)
            co_await qCoro(outcome, &PushOutcome::finished, left);
            // After a cancel the dialog is already gone and there is nothing to close. Otherwise
            // the marker as the answer tells `showPushProgress` that the user did not cancel.
            if (host && showsPushProgress(host))
                host->answer(kPushProgress);
        }
        if (outcome->cancelled) {
            outcome->deleteLater();
            co_return; // the user stays signed in; the push may still end later
        }
        // A timeout leaves `done` false, so a push that is too slow is treated like a failed one.
        // The result is read before the outcome is given up for deletion.
        const bool pushed = outcome->done && outcome->ok;
        outcome->deleteLater();
        if (!pushed) {
            if (!screen || !scope)
                co_return;
            DialogRequest warning;
            warning.title = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sync failed"));
            warning.message = unsyncedWarningText(unsynced, l10n);
            warning.cancelLabel = confirm.cancelLabel;
            warning.confirmLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sign out anyway"));
            warning.destructive = true;
            // The warning offers the backup as well, being the last chance to keep the
            // unsynchronised rows.
            const bool anyway = co_await askOfferingBackup(screen, scope, warning, backupFirst);
            if (!anyway || !screen || !scope)
                co_return;
        }
        if (!screen || !scope)
            co_return;
    }
    co_await logoutOrReport(scope);
}

} // namespace liftora

#include "logout_flow.moc"
