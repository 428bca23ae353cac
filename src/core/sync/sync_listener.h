#pragma once

#include <QMetaObject>

namespace liftora {

class AppScope;

// The root's listener on the authentication state: signing in (also a restored session) runs
// one synchronisation and starts the periodic timer; signing out stops the timer and reloads
// the workout settings from the preferences. A token refresh does nothing.
QMetaObject::Connection registerSyncListener(AppScope *scope);

class SyncManager;

// Tells `manager` when the network goes and comes back, through the platform's default
// reachability backend (NetworkManager on Linux). False when the system has none to give (no
// backend plugin, or no network service to ask): the retries after a failure then come from
// their timer alone.
bool followNetworkReachability(SyncManager *manager);

} // namespace liftora
