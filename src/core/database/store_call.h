#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace liftora::db {

// Outcome of one store request, filled on the worker and read on the UI thread.
template <typename T> struct StoreResult {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;
};

// Awaitable for one store request. The request is already queued when this exists; awaiting
// it suspends until the worker's answer has reached the UI thread.
template <typename T> class StoreCall {
public:
    explicit StoreCall(std::shared_ptr<StoreResult<T>> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->waiter = handle; }
    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    std::shared_ptr<StoreResult<T>> m_state;
};

} // namespace liftora::db
