#pragma once

#include "../l10n/app_localizations.h"

#include <QCoroTask>
#include <QPointer>

#include <chrono>

namespace liftora {

class AppScope;
struct DialogRequest;

// The safe sign-out of the profile screen: asks, pushes the unsynchronised rows (waiting at most
// `pushTimeout`), warns with their count when the push failed or was too slow, then signs out.
// `screen` is the screen that started it; every step after a wait stops silently once it is gone.
// When something would be lost (workouts, routines, unsynchronised rows) the question and the
// warning offer "Export backup first". A push still running after `progressDelay` shows a
// progress dialog whose cancel stops the sign-out (the user stays signed in).
QCoro::Task<void> performSafeLogout(QPointer<QObject> screen, QPointer<AppScope> scope,
                                    std::chrono::milliseconds pushTimeout = std::chrono::seconds(15),
                                    std::chrono::milliseconds progressDelay = std::chrono::milliseconds(400));

// The warning's text for `count` rows that would be lost, in the given language.
QString unsyncedWarningText(int count, const AppLocalizations &l10n = AppLocalizations());

// The paragraph the sign-out and deletion confirmations add while workouts are logged: they live
// only on this device (they are never synchronised), so signing out deletes them. Empty for 0.
QString localWorkoutsText(int count, const AppLocalizations &l10n = AppLocalizations());

// The same paragraph for workouts and routines (both live only on this device); empty when
// there is neither.
QString localDataText(int workouts, int routines, const AppLocalizations &l10n = AppLocalizations());

// Signs out (`AuthService::logout`) and removes the exercise photos the emptied store named; a
// failure (the stored sign-in could not be removed) is told in a dialog instead of passing
// silently. Shared by the sign-out and deletion flows.
QCoro::Task<void> logoutOrReport(QPointer<AppScope> scope);

// Asks `question` with a third button, `backupLabel`, that exports a backup through the file
// dialogs and then asks again; true for yes. False as soon as the screen or scope is gone.
QCoro::Task<bool> askOfferingBackup(QPointer<QObject> screen, QPointer<AppScope> scope, DialogRequest question,
                                    QString backupLabel);

} // namespace liftora
