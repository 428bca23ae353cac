#pragma once

#include "core/navigation/screen_state.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace liftora {

class RestTimer;

// The rest timer as the window's bottom bar shows it: the time left, how much of the rest is
// over, and the −15 s, +15 s and skip buttons.
class RestTimerBarState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    // 0 at the start of the rest, 1 at its end.
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    explicit RestTimerBarState(QObject *parent = nullptr);

    bool running() const;
    QString remainingText() const;
    double progress() const;

    Q_INVOKABLE void shorten();
    Q_INVOKABLE void lengthen();
    Q_INVOKABLE void skip();

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    QPointer<RestTimer> m_timer;
};

} // namespace liftora
