#include "preferences_store.h"

#include "../common/exception.h"
#include "../security/owner_only.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace liftora {

namespace {
std::unique_ptr<QSettings> openSettings(const QString &iniPath)
{
    return iniPath.isEmpty() ? std::make_unique<QSettings>()
                             : std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

// The file exists owner-only before the first write: QSettings replaces it through a temporary
// file that takes the existing file's mode, but creates a new one readable by everyone.
void protect(const QSettings &settings, bool native)
{
#if defined(Q_OS_UNIX)
    const QString file = settings.fileName();
    if (file.isEmpty())
        return;
#if defined(Q_OS_MACOS)
    if (native) {
        // The system's preferences daemon writes the property list; only its mode is ours.
        owneronly::narrowFile(file);
        return;
    }
#endif
    // The native file's folder is named after the organisation and belongs to the app; a
    // caller's folder (or the configuration folder itself) keeps its mode.
    const QString organization = QCoreApplication::organizationName();
    if (native && organization.isEmpty())
        return; // QSettings neither reads nor writes without one
    const QString folder = QFileInfo(file).absolutePath();
    const bool ours = native && QDir(folder).dirName() == organization;
    if (owneronly::makeFolder(folder, ours ? owneronly::Existing::narrow : owneronly::Existing::keep))
        owneronly::makeFile(file);
#else
    Q_UNUSED(settings)
    Q_UNUSED(native)
#endif
}
} // namespace

SettingsPreferencesStore::SettingsPreferencesStore(const QString &iniPath)
    : m_iniPath(iniPath), m_settings(openSettings(iniPath))
{
    protect(*m_settings, iniPath.isEmpty());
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
    if (m_settings->status() != QSettings::NoError) {
        m_settings = openSettings(m_iniPath);
        protect(*m_settings, m_iniPath.isEmpty());
    }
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
