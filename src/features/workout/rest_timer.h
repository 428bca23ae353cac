#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace liftora {

class AppScope;

// The rest between two sets: a countdown owned by the application scope, so it keeps running
// while the user moves to another route. Counted against a deadline on a monotonic clock (a
// busy event loop delays the display, never the end).
class RestTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int remaining READ remaining NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)

public:
    // Milliseconds of a monotonic clock; the default is the system's steady clock.
    using Clock = std::function<qint64()>;
    static constexpr int kDefaultSeconds = 90;
    static constexpr int kStepSeconds = 15;

    explicit RestTimer(QObject *parent = nullptr, Clock clock = {}, int tickMs = 250);

    bool running() const { return m_running; }
    // Whole seconds left, rounded up (0 when not running).
    int remaining() const;
    // The seconds the countdown started with, as adjusted.
    int total() const { return m_total; }

    // Starts (or restarts) a countdown of `seconds` (at least 1).
    void start(int seconds);
    // Moves the end by `deltaSeconds`; a countdown brought to zero ends as if it had run out.
    void adjust(int deltaSeconds);
    // Ends the countdown without the notice.
    void skip();
    // Looks at the clock (the timer calls it; tests call it after moving their clock).
    void tick();

Q_SIGNALS:
    void changed();
    // The countdown reached zero.
    void elapsed();

private:
    void stop();

    Clock m_clock;
    QTimer m_ticker;
    bool m_running = false;
    qint64 m_deadline = 0;
    int m_total = 0;
    int m_lastShown = -1;
};

// The scope's rest timer, made on first read: it keeps running across routes and shows in the
// shell; at zero it shows a notice and plays the rest sound.
RestTimer *restTimerProvider(AppScope *scope);

} // namespace liftora
