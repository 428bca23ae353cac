#pragma once

#include <QCoroTask>
#include <QPointer>

namespace liftora {

class AppScope;

// Account deletion from the profile screen: asks, sends DELETE "/api/auth/me" and signs out on
// success; a failure is explained in a dialog and changes nothing. Stops silently once `screen`
// is gone.
QCoro::Task<void> performDeleteAccount(QPointer<QObject> screen, QPointer<AppScope> scope);

} // namespace liftora
