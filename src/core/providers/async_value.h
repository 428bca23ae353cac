#pragma once

#include <QString>

#include <optional>

namespace liftora {

// A value that is read asynchronously: loading until the first read ends, then data or error.
template <typename T>
class AsyncValue {
public:
    enum class State { Loading, Data, Error };

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_state = State::Data;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(QString message)
    {
        AsyncValue v;
        v.m_state = State::Error;
        v.m_error = std::move(message);
        return v;
    }

    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    bool hasData() const { return m_state == State::Data; }
    bool hasError() const { return m_state == State::Error; }
    // The value when there is data, else nothing.
    const std::optional<T> &value() const { return m_value; }
    T valueOr(T fallback) const { return m_value.value_or(std::move(fallback)); }
    const QString &errorText() const { return m_error; }

    bool operator==(const AsyncValue &) const = default;

private:
    State m_state = State::Loading;
    std::optional<T> m_value;
    QString m_error;
};

} // namespace liftora
