#include "logout_flow.h"

#include "auth_service.h"

#include "../common/exception.h"
#include "../database/database.h"
#include "../navigation/dialog_host.h"
#include "../providers/app_scope.h"
#include "../sync/sync_service.h"

#include <QCoroSignal>
#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcLogout, "liftora.auth")

// Tells when the push ended and how; the push itself is never cancelled.
class PushOutcome : public QObject {
    Q_OBJECT
public:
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

QString unsyncedWarningText(int count)
{
    return QStringLiteral("Du hast %1 Änderung%2 die noch nicht auf dem Server sind. Der Server ist gerade nicht "
                          "erreichbar.\n\nWenn du jetzt abmeldest, %3 verloren.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("en"))
        .arg(count == 1 ? QStringLiteral("geht sie") : QStringLiteral("gehen sie"));
}

QCoro::Task<void> performSafeLogout(QPointer<QObject> screen, QPointer<AppScope> scope,
                                    std::chrono::milliseconds pushTimeout)
{
    if (!screen || !scope)
        co_return;
    DialogRequest confirm;
    confirm.title = QStringLiteral("Wirklich abmelden?");
    confirm.message = QStringLiteral(
        "Nach dem Abmelden siehst du den Login-Screen. Deine Daten bleiben auf dem Server erhalten.");
    confirm.cancelLabel = QStringLiteral("Abbrechen");
    confirm.confirmLabel = QStringLiteral("Abmelden");
    const bool yes = co_await scope->dialogHost()->confirm(confirm);
    if (!yes || !screen || !scope)
        co_return;

    const int unsynced = co_await scope->databaseProvider()->countUnsyncedItems();
    if (!screen || !scope)
        co_return;
    if (unsynced > 0) {
        auto *outcome = new PushOutcome;
        QPointer<PushOutcome> watched(outcome);
        auto push = runPush(scope->syncServiceProvider(), watched);
        Q_UNUSED(push)
        if (!outcome->done)
            co_await qCoro(outcome, &PushOutcome::finished, pushTimeout);
        const bool pushed = outcome->done && outcome->ok;
        outcome->deleteLater();
        if (!pushed) {
            if (!screen || !scope)
                co_return;
            DialogRequest warning;
            warning.title = QStringLiteral("Synchronisation fehlgeschlagen");
            warning.message = unsyncedWarningText(unsynced);
            warning.cancelLabel = QStringLiteral("Abbrechen");
            warning.confirmLabel = QStringLiteral("Trotzdem abmelden");
            warning.destructive = true;
            const bool anyway = co_await scope->dialogHost()->confirm(warning);
            if (!anyway || !screen || !scope)
                co_return;
        }
        if (!screen || !scope)
            co_return;
    }
    co_await scope->authServiceProvider()->logout();
}

} // namespace liftora

#include "logout_flow.moc"
