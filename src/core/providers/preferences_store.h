#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QVariant;

namespace liftora {

// The key-value preferences store: text values under fixed keys.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual std::optional<QString> get(const QString &key) = 0;
    // Both throw liftora::Exception when the value could not be written.
    virtual void set(const QString &key, const QString &value) = 0;
    virtual void remove(const QString &key) = 0;
};

namespace prefkeys {
inline const QString themeMode = QStringLiteral("theme_mode");
inline const QString locale = QStringLiteral("locale");
inline const QString preferredWeightUnit = QStringLiteral("preferred_weight_unit");
inline const QString preferredDistanceUnit = QStringLiteral("preferred_distance_unit");
inline const QString activePhaseId = QStringLiteral("active_phase_id");
inline const QString trackEffort = QStringLiteral("track_effort"); // "true": the workout asks an RPE
inline const QString lastSyncTimestamp = QStringLiteral("last_sync_timestamp");
// The account ("sub" of its access token) whose data the local store holds; absent while the
// store holds nobody's (a new store, or after sign-out).
inline const QString storeAccountId = QStringLiteral("store_account_id");
} // namespace prefkeys

// The system's preferences store through QSettings in its native format: the registry on
// Windows, an ini file in the user's configuration folder on Linux.
class SettingsPreferencesStore : public PreferencesStore {
public:
    // An empty path uses the native store of the application; a path uses an ini file there.
    explicit SettingsPreferencesStore(const QString &iniPath = {});
    ~SettingsPreferencesStore() override;

    std::optional<QString> get(const QString &key) override;
    void set(const QString &key, const QString &value) override;
    void remove(const QString &key) override;

private:
    void startAfresh();
    // Writes through; on failure restores `before` (invalid: absent) and throws.
    void flush(const QString &key, const QVariant &before);
    QString m_iniPath;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace liftora
