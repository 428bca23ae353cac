#pragma once

#include <QString>

#include <stdexcept>

namespace liftora {

// The one failure type the app raises: a message, shown to users and assistants as
// "Exception: <message>".
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const noexcept { return m_message; }
    QString toDisplayString() const { return QStringLiteral("Exception: ") + m_message; }

private:
    QString m_message;
};

// Text form of any caught exception, for notices, logs and bridge answers.
QString describeException(std::exception_ptr error);

} // namespace liftora
