#include "delete_account_flow.h"

#include "auth_service.h"

#include "../common/exception.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../sync/api_client.h"

#include <QLoggingCategory>

#include <tuple>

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
    // The content as blocks with their gaps above (the dialog lays them out); the message is
    // the same text in one piece, for whoever reads the dialog without seeing it.
    const QString bullets = QStringLiteral("  • Dein FusionAuth-Account\n"
                                           "  • Alle Phasen, Übungen und Tags\n"
                                           "  • Alle Workout-Konfigurationen und Sets\n"
                                           "  • Dein Profil inkl. Einstellungen");
    const QList<std::tuple<QString, bool, int>> blocks = {
        {QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."), true, 0},
        {QStringLiteral("Folgendes wird dauerhaft gelöscht:"), false, 12},
        {bullets, false, 8},
        {QStringLiteral("Email und Passwort werden für einen späteren Neubeginn nicht reserviert — du kannst dich "
                        "mit derselben Email wieder neu registrieren."),
         false, 12},
    };
    QVariantList blockList;
    QStringList plain;
    for (const auto &[text, bold, gap] : blocks) {
        blockList.append(QVariantMap{{QStringLiteral("text"), text},
                                     {QStringLiteral("bold"), bold},
                                     {QStringLiteral("gap"), gap}});
        plain.append(text);
    }
    confirm.message = plain.join(QLatin1Char('\n'));
    confirm.data.insert(QStringLiteral("blocks"), blockList);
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
