#pragma once

#include <QCoroTask>
#include <QPointer>

#include <chrono>

namespace liftora {

class AppScope;

// The safe sign-out of the profile screen: asks, pushes the unsynchronised rows (waiting at most
// `pushTimeout`), warns with their count when the push failed or was too slow, then signs out.
// `screen` is the screen that started it; every step after a wait stops silently once it is gone.
QCoro::Task<void> performSafeLogout(QPointer<QObject> screen, QPointer<AppScope> scope,
                                    std::chrono::milliseconds pushTimeout = std::chrono::seconds(15));

// The warning's text for `count` rows that would be lost.
QString unsyncedWarningText(int count);

} // namespace liftora
