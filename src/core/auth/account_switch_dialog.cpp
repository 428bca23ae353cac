/*
 * Builds the warning shown before a sign-in replaces another account's data on this device, and
 * puts it to the user through the scope's dialog host. The coroutine takes its message from the
 * text function and its title and button labels from the same language controller. Its answer is
 * yes only if the user confirmed and the scope outlived the dialog.
 */
#include "account_switch_dialog.h"

#include "../l10n/language_controller.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"

namespace liftora {

namespace {
const char *const kContext = "AccountSwitch";
}

QString otherAccountsChangesText(AppScope *scope, int count)
{
    const AppLocalizations l10n = scope->languageController()->localizations();
    // One change has a sentence of its own, without a placeholder; any other count, 0 included, is
    // put into %1, so 3 gives "This device still holds 3 changes of another account".
    const QString lost =
        count == 1 ? l10n.translate(kContext, QT_TRANSLATE_NOOP("AccountSwitch",
                                                                "This device still holds 1 change of another account "
                                                                "that is not on the server yet."))
                   : l10n.translate(kContext,
                                    QT_TRANSLATE_NOOP("AccountSwitch", "This device still holds %1 changes of another "
                                                                       "account that are not on the server yet."))
                         .arg(count);
    return lost + QStringLiteral("\n\n")
           + l10n.translate(kContext, QT_TRANSLATE_NOOP("AccountSwitch",
                                                        "If you sign in now, the data of the other account is removed "
                                                        "from this device and these changes are lost."));
}

QCoro::Task<bool> askToReplaceOtherAccountsData(QPointer<AppScope> scope, int unsyncedChanges)
{
    if (!scope)
        co_return false;
    const AppLocalizations l10n = scope->languageController()->localizations();
    DialogRequest request;
    request.title = l10n.translate(kContext, QT_TRANSLATE_NOOP("AccountSwitch", "Sign in with another account?"));
    request.message = otherAccountsChangesText(scope, unsyncedChanges);
    request.cancelLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("AccountSwitch", "Cancel"));
    request.confirmLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("AccountSwitch", "Sign in anyway"));
    request.destructive = true;
    QCoro::Task<bool> asking = scope->dialogHost()->confirm(request);
    const bool yes = co_await std::move(asking);
    // The scope can be destroyed while the dialog is open. The QPointer is then null and even a
    // confirmed question ends as false.
    co_return yes &&scope;
}

} // namespace liftora
