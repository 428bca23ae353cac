#pragma once

#include <QCoroTask>
#include <QPointer>

namespace liftora {

class AppScope;

// Asks, in the window's language, whether another account may sign in although this device
// still holds `unsyncedChanges` changes of the previous account that the server does not have;
// true when the user continues (those changes are then lost). Cancel is the first button.
QCoro::Task<bool> askToReplaceOtherAccountsData(QPointer<AppScope> scope, int unsyncedChanges);

// The question's text for `count` changes in the window's language.
QString otherAccountsChangesText(AppScope *scope, int count);

} // namespace liftora
