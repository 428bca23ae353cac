// Runs a store coroutine to its end from a benchmark's plain code, turning the event loop
// meanwhile; a failed store call ends the benchmark, since its figures would mean nothing.
#pragma once

#include "core/database/database.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace liftora::bench {

template <typename T>
QCoro::Task<void> settle(QCoro::Task<T> task, std::optional<T> *out, bool *done)
{
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        std::fprintf(stderr, "%s: a store call failed\n", qPrintable(QCoreApplication::applicationName()));
        std::exit(1);
    }
    *done = true;
}

template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> out;
    bool done = false;
    auto runner = settle<T>(std::move(task), &out, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return std::move(*out);
}

inline QCoro::Task<bool> awaited(db::StoreCall<bool> call)
{
    co_return co_await call;
}

} // namespace liftora::bench
