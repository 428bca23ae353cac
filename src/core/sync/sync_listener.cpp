#include "sync_listener.h"

#include "sync_manager.h"

#include "../auth/auth_service.h"
#include "../providers/app_scope.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcSyncNetwork, "liftora.sync")

// A network that reaches only this machine's own segment cannot reach the backend; an unknown
// one is given the benefit of the doubt.
bool reachesBeyond(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected
           && reachability != QNetworkInformation::Reachability::Local;
}
} // namespace

QMetaObject::Connection registerSyncListener(AppScope *scope)
{
    SyncManager *manager = scope->syncManagerProvider();
    manager->setSignedOutHandler([scope] { scope->invalidateWorkoutSettingsProvider(); });
    // The manager is the receiver, so the connection ends when it is destroyed.
    return QObject::connect(scope->authServiceProvider(), &AuthService::stateChanged, manager,
                            &SyncManager::onAuthStateChanged);
}

} // namespace liftora

namespace liftora {

bool followNetworkReachability(SyncManager *manager)
{
    // The platform's own backend (NetworkManager on Linux, the network list manager on Windows);
    // not whichever plugin offers reachability first.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()) {
        qCInfo(lcSyncNetwork) << "No network reachability reports on this system; retries follow their timer";
        return false;
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info->supports(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcSyncNetwork) << "The network backend" << info->backendName() << "reports no reachability";
        return false;
    }
    qCInfo(lcSyncNetwork) << "Network reachability from" << info->backendName() << ":" << info->reachability();
    manager->setNetworkReachable(reachesBeyond(info->reachability()));
    QObject::connect(
        info, &QNetworkInformation::reachabilityChanged, manager,
        [manager](QNetworkInformation::Reachability now) { manager->setNetworkReachable(reachesBeyond(now)); });
    return true;
}

} // namespace liftora
