#pragma once

#include <optional>
#include <utility>

namespace liftora::db {

// One slot of a partial-update record: absent (the write leaves the column alone or uses its
// default), present with a value, or present with SQL NULL.
template <typename T>
class Value {
public:
    enum class State { Absent, Null, Present };

    Value() = default;
    Value(T value) : m_state(State::Present), m_value(std::move(value)) {} // NOLINT: implicit by design
    Value(std::optional<T> value) // NOLINT
        : m_state(value ? State::Present : State::Null), m_value(value ? std::move(*value) : T{})
    {}

    static Value absent() { return {}; }
    static Value null()
    {
        Value v;
        v.m_state = State::Null;
        return v;
    }

    State state() const { return m_state; }
    bool isPresent() const { return m_state != State::Absent; }
    bool isNull() const { return m_state == State::Null; }
    bool hasValue() const { return m_state == State::Present; }
    const T &value() const { return m_value; }

    bool operator==(const Value &other) const = default;

private:
    State m_state = State::Absent;
    T m_value{};
};

} // namespace liftora::db
