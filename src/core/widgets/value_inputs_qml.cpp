/*
 * Connects the input rules of value_input_logic to QML: loosely typed values become optional
 * seconds, pointer positions get timestamps, and key presses become time digits. The time picker
 * runs as a coroutine: showPicker works out the starting wheels, marks the state open and starts
 * the run, which waits for the dialog host, clears the flag and then reports an answer if there is
 * one.
 */
#include "value_inputs_qml.h"

#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcInputs, "liftora.widgets")

std::optional<qint64> optionalSeconds(const QVariant &seconds)
{
    if (!seconds.isValid() || seconds.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}
} // namespace

QString ValueInputsQml::formatTime(const QVariant &seconds)
{
    return liftora::formatTime(optionalSeconds(seconds));
}

QVariant ValueInputsQml::swiped(const QString &text, double velocityY, bool isDecimal, const QString &decimalPoint)
{
    // A velocity within 100 either way gives an invalid variant rather than the old text, so the
    // caller can tell that nothing changed. "2.5" at -250 in a decimal field gives "3".
    const int direction = swipeDirection(velocityY);
    if (direction == 0)
        return {};
    return steppedText(text, direction, isDecimal, decimalPoint.size() == 1 ? decimalPoint.at(0) : QLatin1Char('.'));
}

qint64 SwipeTracker::now()
{
    // One clock serves all trackers; only differences between its readings matter.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void SwipeTracker::press(double y)
{
    pressAt(y, now());
}
void SwipeTracker::move(double y)
{
    moveAt(y, now());
}
double SwipeTracker::release(double y)
{
    return releaseAt(y, now());
}

void SwipeTracker::pressAt(double y, qint64 ms)
{
    m_tracker.reset();
    m_tracker.add(y, ms);
}

void SwipeTracker::moveAt(double y, qint64 ms)
{
    m_tracker.add(y, ms);
}

double SwipeTracker::releaseAt(double y, qint64 ms)
{
    // The release position is not added as a sample; its time only shows whether the pointer
    // rested. Samples of 100 at 0 ms and 80 at 50 ms give -400 on release at 60 ms, but 0 at 95
    // ms.
    Q_UNUSED(y)
    const double v = m_tracker.velocity(ms);
    m_tracker.reset();
    return v;
}

// ---- time picker ----

struct TimePickerRun {
    static QCoro::Task<void> run(QPointer<TimePickerState> self, DialogHost *host, DialogRequest request)
    {
        QVariant answer;
        try {
            answer = co_await host->show(request);
        } catch (...) {
            qCWarning(lcInputs) << "the time picker closed without an answer";
        }
        // The state may be destroyed while the dialog is open, hence the guarded pointer.
        if (!self)
            co_return;
        // Cleared before the signal, so a handler of picked can open the picker again.
        self->setOpen(false);
        if (answer.isValid() && !answer.isNull())
            Q_EMIT self->picked(answer.toInt());
    }
};

bool TimeDigits::key(int key, const QString &text)
{
    if (key == Qt::Key_Backspace) {
        if (m_entry.backspace())
            Q_EMIT changed();
        // Handled even with nothing to remove, as is a fifth digit below; changed is emitted only
        // when the digits differ.
        return true;
    }
    if (text.size() != 1 || !text.front().isDigit() || text.front().digitValue() < 0)
        return false;
    if (m_entry.type(text.front().digitValue()))
        Q_EMIT changed();
    return true;
}

void TimeDigits::clear()
{
    if (m_entry.isEmpty())
        return;
    m_entry.clear();
    Q_EMIT changed();
}

TimePickerState::TimePickerState(QObject *parent) : ScreenState(parent) {}

QString TimePickerState::sheetView()
{
    return QStringLiteral("qrc:/qt/qml/Liftora/core/widgets/TimeWheelSheet.qml");
}

QString TimePickerState::okLabel()
{
    // Qt's own catalogue holds the platform's button texts; the names are kept in variables so
    // the translation tools leave this text to Qt's catalogue rather than ours.
    static const char *const context = "QPlatformTheme";
    static const char *const ok = "OK";
    return QCoreApplication::translate(context, ok);
}

void TimePickerState::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    Q_EMIT openChanged();
}

void TimePickerState::showPicker(const QString &label, const QVariant &seconds)
{
    if (!scope() || m_open)
        return;
    const WheelPosition at = wheelPosition(optionalSeconds(seconds));
    DialogRequest request;
    request.kind = QStringLiteral("timeWheel");
    request.title = label;
    request.sheet = true;
    request.data = {{QStringLiteral("view"), sheetView()},
                    {QStringLiteral("minutes"), at.minutes},
                    {QStringLiteral("seconds"), at.seconds},
                    {QStringLiteral("okLabel"), okLabel()}};
    // Must precede the run, which could otherwise finish at once and leave the flag set.
    setOpen(true);
    TimePickerRun::run(QPointer<TimePickerState>(this), scope()->dialogHost(), std::move(request));
}

} // namespace liftora
