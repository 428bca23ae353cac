#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace liftora::adapter {

// Starts the app for an assistant and waits until its bridge has published a fresh session.
class AppLauncher : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Empty: "liftora" in the adapter's own folder.
        QString program;
        QStringList arguments;
        QString sessionFilePath;
        std::chrono::milliseconds timeout{15000};
        std::chrono::milliseconds pollInterval{100};
    };
    // ok, and a text for the assistant.
    using Callback = std::function<void(bool ok, QString message)>;

    explicit AppLauncher(Options options, QObject *parent = nullptr);

    // Starts the program detached (it outlives the adapter; its output goes nowhere, so stdout
    // stays the protocol's) unless a session names a running app, then waits for the session file
    // that names the started process. Calls `done` once, never before returning.
    void launch(Callback done);
    bool isLaunching() const { return !m_waiting.isEmpty(); }
    QString program() const { return m_options.program; }

    static QString defaultProgram();

private:
    void poll();
    void finish(bool ok, const QString &message);

    Options m_options;
    QList<Callback> m_waiting;
    qint64 m_pid = 0;
    qint64 m_startedMs = 0;
};

} // namespace liftora::adapter
