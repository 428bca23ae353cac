#include "preferences_store.h"

#include "../common/exception.h"

#include <QSettings>

namespace liftora {

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniPath)
    : m_settings(iniPath.isEmpty() ? std::make_unique<QSettings>()
                                   : std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QString> SettingsPreferencesStore::get(const QString &key)
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsPreferencesStore::set(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
    flush(key);
}

void SettingsPreferencesStore::remove(const QString &key)
{
    m_settings->remove(key);
    flush(key);
}

void SettingsPreferencesStore::flush(const QString &key)
{
    // Written through at once, so a choice survives a crash right after it.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Exception(QStringLiteral("Could not save the preference \"%1\"").arg(key));
}

} // namespace liftora
