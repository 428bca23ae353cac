#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include <exception>
#include <functional>
#include <optional>

namespace liftora {
class AppScope;
}

namespace liftora::test {

// Runs a coroutine to completion on the current event loop, with a time-out. A coroutine that
// throws gives its exception back here instead of hanging the test.
template <typename T>
T await(QCoro::Task<T> task, int timeoutMs = 10000);
void await(QCoro::Task<void> task, int timeoutMs = 10000);

// The text of the exception a coroutine ended with, or an empty text when it succeeded.
QString awaitError(QCoro::Task<void> task, int timeoutMs = 10000);

// Options for an AppScope whose store and preferences live in `folder`, with English as the
// system's language unless given.
struct ScopeFolder {
    QString folder;
    QStringList systemLanguages{QStringLiteral("en-US")};
    // The backend the scope's API client talks to; empty: the build's.
    QString backendUrl{};
    // The identity server the scope's AuthService talks to; empty: the build's.
    QString identityUrl{};
};
std::unique_ptr<AppScope> makeScope(const ScopeFolder &where);
// Stores a session whose e-mail is confirmed, so the window restores it and shows the shell.
void storeSignedInSession(AppScope *scope);

// Waits until `condition` holds, processing events; false on time-out.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

namespace detail {
template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T> *out, std::exception_ptr *error,
                          bool *done)
{
    try {
        out->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}
} // namespace detail

template <typename T> T await(QCoro::Task<T> task, int timeoutMs)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::capture<T>(std::move(task), &out, &error, &done);
    if (!waitUntil([&] { return done; }, timeoutMs))
        throw std::runtime_error("coroutine did not finish in time");
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

} // namespace liftora::test
