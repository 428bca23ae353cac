#pragma once

#include <QMetaObject>

namespace liftora {

class AppScope;

// The root's listener on the authentication state: signing in (also a restored session) runs
// one synchronisation and starts the periodic timer; signing out stops the timer and reloads
// the workout settings from the preferences. A token refresh does nothing.
QMetaObject::Connection registerSyncListener(AppScope *scope);

} // namespace liftora
