#include "preferences_store.h"

#include "../common/exception.h"

#include <QSettings>

namespace liftora {

namespace {
std::unique_ptr<QSettings> openSettings(const QString &iniPath)
{
    return iniPath.isEmpty() ? std::make_unique<QSettings>() : std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}
} // namespace

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniPath)
    : m_iniPath(iniPath), m_settings(openSettings(iniPath))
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
    startAfresh();
    const QVariant before = m_settings->value(key);
    m_settings->setValue(key, value);
    flush(key, before);
}

void SettingsPreferencesStore::remove(const QString &key)
{
    startAfresh();
    const QVariant before = m_settings->value(key);
    m_settings->remove(key);
    flush(key, before);
}

void SettingsPreferencesStore::startAfresh()
{
    // A QSettings keeps its first error for good, so after one failure every later write would
    // fail too: a fresh one reads the stored values again.
    if (m_settings->status() != QSettings::NoError)
        m_settings = openSettings(m_iniPath);
}

void SettingsPreferencesStore::flush(const QString &key, const QVariant &before)
{
    // Written through at once, so a choice survives a crash right after it.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return;
    // The change that could not be saved is taken back: it is not pretended in memory, nor
    // written later along with another one.
    if (before.isValid())
        m_settings->setValue(key, before);
    else
        m_settings->remove(key);
    throw Exception(QStringLiteral("Could not save the preference \"%1\"").arg(key));
}

} // namespace liftora
