/*
 * Connects authentication changes to the sync manager and makes a sign-out invalidate the workout
 * settings.
 */
#include "sync_listener.h"

#include "sync_manager.h"

#include "../auth/auth_service.h"
#include "../providers/app_scope.h"

namespace liftora {

QMetaObject::Connection registerSyncListener(AppScope *scope)
{
    SyncManager *manager = scope->syncManagerProvider();
    manager->setSignedOutHandler([scope] { scope->invalidateWorkoutSettingsProvider(); });
    // The manager is the receiver, so the connection ends when it is destroyed.
    return QObject::connect(scope->authServiceProvider(), &AuthService::stateChanged, manager,
                            &SyncManager::onAuthStateChanged);
}

} // namespace liftora
