#pragma once

#include "core/navigation/screen_state.h"
#include "value_input_logic.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// Number and time formatting and the swipe steps of the inline inputs, for QML.
class ValueInputsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ValueInputs)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString formatNumericValue(double x) { return liftora::formatNumericValue(x); }
    // `seconds` may be null or undefined (no stored time).
    Q_INVOKABLE static QString formatTime(const QVariant &seconds);
    // The field's text after a swipe released at `velocityY` (px/s, downward positive), or
    // undefined when the swipe was too slow to change it.
    // The text is read and written with `decimalPoint`.
    Q_INVOKABLE static QVariant swiped(const QString &text, double velocityY, bool isDecimal,
                                       const QString &decimalPoint = QStringLiteral("."));
    // The picker-wheel item a click lands on, `offsetY` from the wheel's centre line.
    Q_INVOKABLE static int wheelIndexAt(int currentIndex, double offsetY, double itemHeight, int count)
    {
        return liftora::wheelIndexAt(currentIndex, offsetY, itemHeight, count);
    }
};

// Turns the wheel events over a picker wheel into whole items: one notch, one item.
class WheelNotches : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE int add(int angleDeltaY, double pixelDeltaY, double itemHeight)
    {
        return m_stepper.add(angleDeltaY, pixelDeltaY, itemHeight);
    }
    Q_INVOKABLE void reset() { m_stepper.reset(); }

private:
    WheelStepper m_stepper;
};

// The digits typed into the time picker (TimeDigitEntry) and the wheel positions they give.
class TimeDigits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString digits READ digits NOTIFY changed)
    Q_PROPERTY(int minutes READ minutes NOTIFY changed)
    Q_PROPERTY(int seconds READ seconds NOTIFY changed)

public:
    using QObject::QObject;

    QString digits() const { return m_entry.digits(); }
    int minutes() const { return m_entry.position().minutes; }
    int seconds() const { return m_entry.position().seconds; }

    // A key pressed on the picker: a digit (main row or keypad) is added, Backspace removes the
    // last one. True when the key was taken, also a fifth digit that is ignored.
    Q_INVOKABLE bool key(int key, const QString &text);
    // Typing starts afresh, e.g. after a wheel was turned by other means.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    TimeDigitEntry m_entry;
};

// Follows a pointer drag over an inline input and gives its vertical velocity at release.
class SwipeTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Positions in any fixed frame (the window's); times from a monotonic clock unless given.
    Q_INVOKABLE void press(double y);
    Q_INVOKABLE void move(double y);
    // The velocity in px/s, downward positive.
    Q_INVOKABLE double release(double y);

    void pressAt(double y, qint64 ms);
    void moveAt(double y, qint64 ms);
    double releaseAt(double y, qint64 ms);

private:
    static qint64 now();
    VelocityTracker m_tracker;
};

// Opens the time picker sheet over the window and reports the time chosen with "OK". Closing
// the sheet any other way reports nothing.
class TimePickerState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)

public:
    explicit TimePickerState(QObject *parent = nullptr);

    bool isOpen() const { return m_open; }
    // Shows the sheet titled `label`, its wheels at `seconds` (null counts as 0).
    Q_INVOKABLE void showPicker(const QString &label, const QVariant &seconds);

    // The view the dialog host loads for the sheet.
    static QString sheetView();
    // The platform's own "OK" label in the window's language.
    static QString okLabel();

Q_SIGNALS:
    void picked(int seconds);
    void openChanged();

private:
    friend struct TimePickerRun;
    void setOpen(bool open);
    bool m_open = false;
};

} // namespace liftora
