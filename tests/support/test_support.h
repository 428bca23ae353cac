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
    // The backend the scope's API client talks to; empty: LIFTORA_BACKEND_URL when the suite set
    // it (a stand-in of its own), else a closed port (closedOrigin()), never the build's default
    // origin, where a stand-in started beside the tests may answer.
    QString backendUrl{};
    // The identity server; empty: LIFTORA_AUTH_URL, else a closed port as well.
    QString identityUrl{};
};
std::unique_ptr<AppScope> makeScope(const ScopeFolder &where);
// Stores a session whose e-mail is confirmed, so the window restores it and shows the shell.
void storeSignedInSession(AppScope *scope);

// Waits until `condition` holds, processing events; false on time-out.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

namespace detail {
// What a waited-for coroutine ended with. Shared between the waiting helper and the
// continuation: a task that completes after the helper gave up writes into live memory.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace detail

template <typename T>
T await(QCoro::Task<T> task, int timeoutMs)
{
    const auto outcome = std::make_shared<detail::Outcome<T>>();
    auto runner = detail::capture<T>(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("coroutine did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

} // namespace liftora::test
