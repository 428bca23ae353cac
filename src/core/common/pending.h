#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>

namespace liftora {

// A result that arrives later on the UI thread (a dialog's answer, a store reply), and the
// awaitable a coroutine suspends on until it does. Resolving twice keeps the first outcome.
template <typename T>
class Pending {
public:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::coroutine_handle<> waiter;
    };

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return m_state->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->waiter = handle; }
        T await_resume()
        {
            if (m_state->error)
                std::rethrow_exception(m_state->error);
            return std::move(*m_state->value);
        }

    private:
        std::shared_ptr<State> m_state;
    };

    Pending() : m_state(std::make_shared<State>()) {}

    Awaiter awaiter() const { return Awaiter(m_state); }
    bool isDone() const { return m_state->done; }

    void resolve(T value)
    {
        if (m_state->done)
            return;
        m_state->value = std::move(value);
        finish();
    }
    void reject(std::exception_ptr error)
    {
        if (m_state->done)
            return;
        m_state->error = error;
        finish();
    }

private:
    void finish()
    {
        m_state->done = true;
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace liftora
