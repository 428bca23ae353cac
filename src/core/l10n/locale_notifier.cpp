/*
 * Reads the stored language, publishes it as data or as an error, and writes accepted changes
 * back; publish replaces m_value before it emits, so receivers can read value() at once.
 */
#include "locale_notifier.h"

#include "../common/exception.h"
#include "../providers/preferences_store.h"

namespace liftora {

LocaleNotifier::LocaleNotifier(PreferencesStore *store, QObject *parent) : QObject(parent), m_store(store)
{
    // Queued, so whoever connects right after construction still gets the first valueChanged.
    QMetaObject::invokeMethod(this, &LocaleNotifier::load, Qt::QueuedConnection);
}

void LocaleNotifier::load()
{
    try {
        // Taken unchanged: a hand-written "es" stays "es" and the window falls back to German.
        publish(Value::data(m_store->get(prefkeys::locale)));
    } catch (...) {
        publish(Value::error(describeException(std::current_exception())));
    }
}

QCoro::Task<void> LocaleNotifier::setLocale(QString locale)
{
    static const QStringList accepted{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr")};
    if (!accepted.contains(locale))
        co_return;
    // Written first: if set throws, the published value stays as it was.
    m_store->set(prefkeys::locale, locale);
    publish(Value::data(locale));
}

void LocaleNotifier::publish(Value next)
{
    m_value = std::move(next);
    Q_EMIT valueChanged();
}

} // namespace liftora
