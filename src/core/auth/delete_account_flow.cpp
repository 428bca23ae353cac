#include "delete_account_flow.h"

#include "auth_service.h"

#include "../common/exception.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../sync/api_client.h"

#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcDelete, "liftora.auth")
}

QCoro::Task<void> performDeleteAccount(QPointer<QObject> screen, QPointer<AppScope> scope)
{
    if (!screen || !scope)
        co_return;
    DialogRequest confirm;
    confirm.title = QStringLiteral("Account wirklich löschen?");
    confirm.message = QStringLiteral(
        "<b>Diese Aktion kann nicht rückgängig gemacht werden.</b><br><br>"
        "Folgendes wird dauerhaft gelöscht:<br>"
        "&nbsp;&nbsp;• Dein FusionAuth-Account<br>"
        "&nbsp;&nbsp;• Alle Phasen, Übungen und Tags<br>"
        "&nbsp;&nbsp;• Alle Workout-Konfigurationen und Sets<br>"
        "&nbsp;&nbsp;• Dein Profil inkl. Einstellungen<br><br>"
        "Email und Passwort werden für einen späteren Neubeginn nicht reserviert — du kannst dich mit derselben "
        "Email wieder neu registrieren.");
    confirm.data.insert(QStringLiteral("styled"), true);
    confirm.cancelLabel = QStringLiteral("Abbrechen");
    confirm.confirmLabel = QStringLiteral("Ja, Account löschen");
    confirm.destructive = true;
    const bool yes = co_await scope->dialogHost()->confirm(confirm);
    if (!yes || !screen || !scope)
        co_return;

    QString failure;
    try {
        co_await scope->apiClientProvider()->deleteResource(QStringLiteral("/api/auth/me"));
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (!screen || !scope)
        co_return;
    if (!failure.isEmpty()) {
        qCInfo(lcDelete).noquote() << "Account not deleted:" << failure;
        DialogRequest notice;
        notice.title = QStringLiteral("Löschen fehlgeschlagen");
        notice.message = QStringLiteral("Der Account konnte nicht gelöscht werden. Bitte prüfe deine "
                                        "Internet-Verbindung und versuche es erneut.\n\n") +
                         failure;
        notice.confirmLabel = QStringLiteral("OK");
        notice.cancelLabel = QString();
        co_await scope->dialogHost()->confirm(notice);
        co_return;
    }
    // Local changes not pushed yet go with the account.
    co_await scope->authServiceProvider()->logout();
}

} // namespace liftora
