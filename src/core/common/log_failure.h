#pragma once

#include "core/common/exception.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace liftora {

// Runs `task`, a task nobody awaits (started from a gesture, a signal handler or the view), to
// its end and logs what it threw under `category` as "<what> <exception>": an exception of a
// task nobody awaits would otherwise be lost silently.
template <typename T>
QCoro::Task<void> logFailure(QCoro::Task<T> task, const QLoggingCategory &(*category)(), QString what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(category).noquote() << what << describeException(std::current_exception());
    }
}

} // namespace liftora
