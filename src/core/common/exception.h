#pragma once

#include <QString>

#include <stdexcept>

namespace liftora {

// The one failure type the app raises: a message, shown to users and assistants as
// "Exception: <message>".
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &message) : Exception(QStringLiteral("Exception"), message) {}

    const QString &message() const noexcept { return m_message; }
    QString toDisplayString() const { return m_kind + QStringLiteral(": ") + m_message; }

protected:
    Exception(const QString &kind, const QString &message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
    {}

private:
    QString m_kind;
    QString m_message;
};

// A wait that ran out: shown as "TimeoutException: <message>".
class TimeoutException : public Exception {
public:
    explicit TimeoutException(const QString &message) : Exception(QStringLiteral("TimeoutException"), message) {}
};

// Text form of any caught exception, for notices, logs and bridge answers.
QString describeException(std::exception_ptr error);

} // namespace liftora
