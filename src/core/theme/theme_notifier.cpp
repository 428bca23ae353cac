/*
 * Holds the current theme mode and mirrors it to the preferences store as text. Construction only
 * queues load(), so value() stays at its initial state until the event loop runs; load() and
 * setThemeMode() both end in publish(), which signals the change.
 */
#include "theme_notifier.h"

#include "../common/exception.h"
#include "../providers/preferences_store.h"

namespace liftora {

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString &text)
{
    // Matching through themeModeName() keeps reading and writing on one spelling; case counts, so
    // "Dark" gives system.
    for (ThemeMode m : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        if (themeModeName(m) == text)
            return m;
    return ThemeMode::system;
}

ThemeNotifier::ThemeNotifier(PreferencesStore *store, QObject *parent) : QObject(parent), m_store(store)
{
    // Loading finishes on a later turn of the event loop, as a read of the store would.
    QMetaObject::invokeMethod(this, &ThemeNotifier::load, Qt::QueuedConnection);
}

void ThemeNotifier::load()
{
    try {
        const auto stored = m_store->get(prefkeys::themeMode);
        publish(Value::data(stored ? themeModeFromName(*stored) : ThemeMode::system));
    } catch (...) {
        // A failed read becomes an error value, so no exception escapes into the event loop.
        publish(Value::error(describeException(std::current_exception())));
    }
}

QCoro::Task<void> ThemeNotifier::setThemeMode(ThemeMode mode)
{
    m_store->set(prefkeys::themeMode, themeModeName(mode));
    publish(Value::data(mode));
    co_return;
}

void ThemeNotifier::publish(Value next)
{
    // Swapped before the signal, so a slot calling value() already sees the new state.
    Value previous = std::exchange(m_value, std::move(next));
    Q_EMIT valueChanged(previous, m_value);
}

} // namespace liftora
