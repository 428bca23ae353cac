/*
 * Signs the user out without silently losing data that is only on this device. performSafeLogout
 * counts the local rows, asks, counts the unsynchronised rows again, pushes them within a time
 * limit and warns if that did not work; logoutOrReport then does the sign-out itself. The text
 * helpers turn the counts into wording, and askOfferingBackup runs a question that has a third,
 * backup button. The steps are coroutines holding screen and scope through QPointer: either can be
 * destroyed during a co_await, so the pointers are tested again before they are used.
 */
#include "logout_flow.h"

#include "auth_service.h"

#include "../common/exception.h"
#include "../database/database.h"
#include "../l10n/language_controller.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../sync/sync_service.h"
#include "../transfer/backup_flow.h"

#include <QCoroSignal>
#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcLogout, "liftora.auth")

// Tells when the push ended and how; the push itself is never cancelled.
class PushOutcome : public QObject {
    Q_OBJECT
public:
    // Set before the signal goes out, so code that looks after the end sees it here and does not
    // wait for a signal that has already passed.
    bool done = false;
    bool ok = false;
    void finish(bool succeeded)
    {
        done = true;
        ok = succeeded;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

// Turns the push into a plain yes or no: an exception is logged and becomes false, so none leaves
// this coroutine from the push. The outcome is held weakly because the caller stops waiting at its
// time limit and deletes it; a push that ends later finds null and reports nothing.
QCoro::Task<void> runPush(SyncService *sync, QPointer<PushOutcome> outcome)
{
    bool ok = false;
    try {
        co_await sync->push();
        ok = true;
    } catch (...) {
        qCInfo(lcLogout).noquote() << "Push before sign-out failed:" << describeException(std::current_exception());
    }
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
    // The second sentence needs its own singular and plural too ("it" or "they"). For 3 the result
    // is "You have 3 changes ...", a blank line, then "If you sign out now, they will be lost."
    const QString lost =
        count == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "If you sign out now, it will be lost."))
                   : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "If you sign out now, they will be lost."));
    return pending + QStringLiteral("\n\n") + lost;
}

QString localWorkoutsText(int count, const AppLocalizations &l10n)
{
    // The empty result lets a caller tell that there is no paragraph to add.
    if (count <= 0)
        return {};
    return count == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 workout is kept only on this device "
                                                                              "and will be deleted."))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 workouts are kept only on this "
                                                                              "device and will be deleted."))
                            .arg(count);
}

// Picks the sentence by which counts are above zero: (2, 0) goes to localWorkoutsText, (0, 2)
// gives "2 routines are kept only on this device ...", and (1, 3) gives "1 workout and 3 routines
// are kept only on this device ...".
QString localDataText(int workouts, int routines, const AppLocalizations &l10n)
{
    if (routines <= 0)
        return localWorkoutsText(workouts, l10n);
    if (workouts <= 0)
        return routines == 1
                   ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 routine is kept only on this device "
                                                                            "and will be deleted."))
                   : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 routines are kept only on this "
                                                                            "device and will be deleted."))
                         .arg(routines);
    // With both kinds present, each count gets its own singular or plural phrase first; otherwise
    // the joined sentence would need four variants.
    const QString workoutCount =
        workouts == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 workout"))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 workouts")).arg(workouts);
    const QString routineCount =
        routines == 1 ? l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "1 routine"))
                      : l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 routines")).arg(routines);
    // Numbered placeholders let a translation name the routines before the workouts.
    return l10n
        .translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "%1 and %2 are kept only on this device and will be "
                                                           "deleted."))
        .arg(workoutCount, routineCount);
}

QCoro::Task<void> logoutOrReport(QPointer<AppScope> scope)
{
    if (!scope)
        co_return;
    QString failure;
    try {
        co_await scope->authServiceProvider()->logout();
    } catch (...) {
        // Only the text is kept here, because C++ does not allow co_await inside a catch handler;
        // the dialog has to follow after it.
        failure = describeException(std::current_exception());
    }
    // An empty text means the sign-out went through. The scope is tested again since it may have
    // gone while logout() was running, and the dialog host comes from it.
    if (failure.isEmpty() || !scope)
        co_return;
    qCWarning(lcLogout).noquote() << "Sign-out incomplete:" << failure;
    const AppLocalizations l10n = scope->languageController()->localizations();
    DialogRequest notice;
    notice.title = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sign-out failed"));
    notice.message = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "The sign-in could not be removed from "
                                                                             "this device. Please try again.")) +
                     QStringLiteral("\n\n") + failure;
    notice.confirmLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "OK"));
    notice.cancelLabel = QString();
    QCoro::Task<bool> telling = scope->dialogHost()->confirm(notice);
    co_await std::move(telling);
}

// The question is taken by value: it is extended here and has to outlive every suspension of the
// loop. The same text is shown on each round, so counts written into it are not refreshed.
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
        // Yes and any refusal end the loop; only the backup button goes on to the export. The
        // export's outcome is not looked at, so after a cancelled one the user is simply asked
        // again and nothing is signed out.
        if (answer != DialogHost::Answer::alternative)
            co_return answer == DialogHost::Answer::yes;
        co_await transfer::exportBackupThroughDialogs(scope, {});
    }
}

// Each early return before the last line leaves the user signed in. The counts are awaited one at
// a time, with both pointers tested after each wait, because the next call goes through the scope
// again.
QCoro::Task<void> performSafeLogout(QPointer<QObject> screen, QPointer<AppScope> scope,
                                    std::chrono::milliseconds pushTimeout)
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
    // Used only to decide whether the question offers a backup. The number is not shown yet, since
    // the push below may still bring these rows to the server.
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
    // Follows the sentence that the data stays on the server, as the exception to it.
    if (workouts > 0 || routines > 0)
        confirm.message += QStringLiteral("\n\n") + localDataText(workouts, routines, l10n);
    confirm.cancelLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Cancel"));
    confirm.confirmLabel = l10n.translate("SignOut", QT_TRANSLATE_NOOP("SignOut", "Sign out"));
    bool yes = false;
    // Without local or unsynchronised rows a backup would save nothing from being lost, so the
    // plain two-button question is enough.
    if (workouts > 0 || routines > 0 || pending > 0)
        yes = co_await askOfferingBackup(screen, scope, confirm, backupFirst);
    else
        yes = co_await scope->dialogHost()->confirm(confirm);
    if (!yes || !screen || !scope)
        co_return;

    // Counted afresh: the dialog or a backup export may have been open for long, and rows can have
    // been added or synchronised meanwhile. At 0 the push is skipped and the sign-out follows
    // directly.
    const int unsynced = co_await scope->databaseProvider()->countUnsyncedItems();
    if (!screen || !scope)
        co_return;
    if (unsynced > 0) {
        // On the heap and not in this coroutine's frame, so that it can be released with
        // deleteLater() and watched through a QPointer by the push that may outlast the wait.
        auto *outcome = new PushOutcome;
        QPointer<PushOutcome> watched(outcome);
        // Starts at once and runs up to its first suspension. Dropping the task object does not
        // stop the coroutine, which goes on by itself after the time limit.
        auto push = runPush(scope->syncServiceProvider(), watched);
        // A push that ended without suspending has already emitted finished(); waiting for it now
        // would use up the whole time limit, hence the test of done first.
        Q_UNUSED(push)
        if (!outcome->done)
            co_await qCoro(outcome, &PushOutcome::finished, pushTimeout);
        // Still not done after the wait means the limit passed, which counts as a failure just
        // like a push that threw. With the default of 15 seconds, a push needing 20 leads to the
        // warning.
        const bool pushed = outcome->done && outcome->ok;
        // Read above, released here. Once it is deleted, the weak pointer inside runPush is null
        // and a late result goes nowhere.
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
            // A second consent, since these rows really would be lost now. Declining keeps the
            // session and the rows.
            const bool anyway = co_await askOfferingBackup(screen, scope, warning, backupFirst);
            if (!anyway || !screen || !scope)
                co_return;
        }
        // Also reached after a successful push, where no test has followed the wait yet.
        if (!screen || !scope)
            co_return;
    }
    // From here on only the scope matters: a failure is still told even if the screen closes
    // during the sign-out.
    co_await logoutOrReport(scope);
}

} // namespace liftora

#include "logout_flow.moc"
