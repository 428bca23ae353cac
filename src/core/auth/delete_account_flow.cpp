/*
 * Asks for confirmation, has the server delete the account and then signs the device out. The
 * counts of workouts, routines and unsynchronised items are read first, because they decide what
 * the question says and whether it offers a backup. The server is asked before anything local is
 * removed, so a failed request leaves the device signed in with its data and ends in a notice. The
 * local clean-up is left to the sign-out flow's `logoutOrReport`.
 */
#include "delete_account_flow.h"

#include "auth_service.h"
#include "logout_flow.h"

#include "../common/exception.h"
#include "../database/database.h"
#include "../l10n/language_controller.h"
#include "../l10n/shown_messages.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../sync/api_client.h"

#include <QLoggingCategory>

#include <tuple>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcDelete, "liftora.auth")
}

// Both pointers are taken by value, so the coroutine keeps its own guarded copies. Either object
// can be destroyed while it is suspended, which is why they are tested again after a wait before
// being used.
QCoro::Task<void> performDeleteAccount(QPointer<QObject> screen, QPointer<AppScope> scope)
{
    if (!screen || !scope)
        co_return;
    const int workouts = co_await scope->databaseProvider()->countLocalWorkouts();
    if (!screen || !scope)
        co_return;
    const int routines = co_await scope->databaseProvider()->countLocalRoutines();
    if (!screen || !scope)
        co_return;
    const int pending = co_await scope->databaseProvider()->countUnsyncedItems();
    if (!screen || !scope)
        co_return;
    const AppLocalizations l10n = scope->languageController()->localizations();
    // Captures by reference, which holds across the waits below because `l10n` lives in the same
    // coroutine frame.
    const auto text = [&](const char *source) { return l10n.translate("DeleteAccount", source); };
    DialogRequest confirm;
    confirm.title = text(QT_TRANSLATE_NOOP("DeleteAccount", "Really delete the account?"));
    // The content as blocks with their gaps above (the dialog lays them out); the message is
    // the same text in one piece, for whoever reads the dialog without seeing it.
    QStringList lines;
    for (const char *line : {QT_TRANSLATE_NOOP("DeleteAccount", "Your Liftora account"),
                             QT_TRANSLATE_NOOP("DeleteAccount", "All phases, exercises and tags"),
                             QT_TRANSLATE_NOOP("DeleteAccount", "All workout configurations and sets"),
                             QT_TRANSLATE_NOOP("DeleteAccount", "Your profile including settings")})
        lines.append(QStringLiteral("  • ") + text(line));
    const QString bullets = lines.join(QLatin1Char('\n'));
    // Each block is its text, whether it is bold, and the gap above it.
    QList<std::tuple<QString, bool, int>> blocks = {
        {text(QT_TRANSLATE_NOOP("DeleteAccount", "This action cannot be undone.")), true, 0},
        {text(QT_TRANSLATE_NOOP("DeleteAccount", "The following will be deleted permanently:")), false, 12},
        {bullets, false, 8},
        {text(QT_TRANSLATE_NOOP("DeleteAccount", "Email and password are not reserved for a later fresh start — "
                                                 "you can register again with the same email.")),
         false, 12},
    };
    // Workouts and routines live only on this device: the deletion takes them too.
    if (workouts > 0 || routines > 0)
        blocks.insert(3, {localDataText(workouts, routines, l10n), true, 12});
    QVariantList blockList;
    QStringList plain;
    // Inside this loop `text` is the block's own string and hides the translating lambda of the
    // same name.
    for (const auto &[text, bold, gap] : blocks) {
        blockList.append(
            QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("bold"), bold}, {QStringLiteral("gap"), gap}});
        plain.append(text);
    }
    confirm.message = plain.join(QLatin1Char('\n'));
    confirm.data.insert(QStringLiteral("blocks"), blockList);
    confirm.cancelLabel = text(QT_TRANSLATE_NOOP("DeleteAccount", "Cancel"));
    confirm.confirmLabel = text(QT_TRANSLATE_NOOP("DeleteAccount", "Yes, delete account"));
    confirm.destructive = true;
    // Workouts, routines and changes not pushed yet go with the account: a backup first keeps them.
    bool yes = false;
    // Unsynchronised items alone also lead to the backup offer, although the blocks above mention
    // only workouts and routines.
    if (workouts > 0 || routines > 0 || pending > 0) {
        const QString backupFirst = text(QT_TRANSLATE_NOOP("DeleteAccount", "Export backup first"));
        yes = co_await askOfferingBackup(screen, scope, confirm, backupFirst);
    } else {
        yes = co_await scope->dialogHost()->confirm(confirm);
    }
    if (!yes || !screen || !scope)
        co_return;

    // C++ does not allow `co_await` inside a catch handler, so the failure is kept as text and the
    // notice is shown after the try block. An empty text means the request succeeded.
    QString failure;
    try {
        co_await scope->apiClientProvider()->deleteResource(QStringLiteral("/api/auth/me"));
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (!screen || !scope)
        co_return;
    if (!failure.isEmpty()) {
        // The log gets the full description, while the dialog shows what `shownFailure` makes of
        // it.
        qCInfo(lcDelete).noquote() << "Account not deleted:" << failure;
        DialogRequest notice;
        notice.title = text(QT_TRANSLATE_NOOP("DeleteAccount", "Deletion failed"));
        notice.message =
            text(QT_TRANSLATE_NOOP("DeleteAccount", "The account could not be deleted. Please check your "
                                                    "internet connection and try again."))
            + QStringLiteral("\n\n")
            + shownFailure(failure, QT_TRANSLATE_NOOP("ShownMessages", "Something went wrong. Try again later."));
        notice.confirmLabel = text(QT_TRANSLATE_NOOP("DeleteAccount", "OK"));
        notice.cancelLabel = QString();
        // The answer is ignored, since the notice only informs; returning here skips the sign-out.
        co_await scope->dialogHost()->confirm(notice);
        co_return;
    }
    // Local changes not pushed yet go with the account.
    co_await logoutOrReport(scope);
}

} // namespace liftora
