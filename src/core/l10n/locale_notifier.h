#pragma once

#include "../providers/async_value.h"

#include <QCoroTask>
#include <QObject>

namespace liftora {

class PreferencesStore;

// The stored interface language ("locale"): a bare language code, or none (the system decides).
class LocaleNotifier : public QObject {
    Q_OBJECT
public:
    using Value = AsyncValue<std::optional<QString>>;

    explicit LocaleNotifier(PreferencesStore *store, QObject *parent = nullptr);

    const Value &value() const { return m_value; }
    // Accepts only "de", "en" and "fr" without country or script; anything else does nothing.
    QCoro::Task<void> setLocale(QString locale);

Q_SIGNALS:
    void valueChanged();

private:
    void load();
    void publish(Value next);

    PreferencesStore *m_store;
    Value m_value;
};

} // namespace liftora
