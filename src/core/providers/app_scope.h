#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
class AppDatabase;
class DatabaseInitializer;
} // namespace db

class PreferencesStore;
class ThemeNotifier;
class LocaleNotifier;
class WorkoutSettingsNotifier;
class LanguageController;
class Navigator;
class DialogHost;
class NoticeHost;

// The application-wide container of long-lived objects, one per process, created in main().
// Each entry is created the first time it is read and lives until the scope goes away.
class AppScope : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString databasePath;    // empty: "liftora.sqlite" in the documents folder
        QString preferencesPath; // empty: the system's preferences store
        // The system's preferred languages; unset: the operating system's.
        std::optional<QStringList> systemLanguages;
    };

    explicit AppScope(Options options = {}, QObject *parent = nullptr);
    ~AppScope() override;

    db::AppDatabase *databaseProvider();
    // Created and started on first read; nothing waits for it.
    db::DatabaseInitializer *databaseInitializerProvider();

    PreferencesStore *preferencesStore();
    ThemeNotifier *themeProvider();
    LocaleNotifier *localeProvider();
    WorkoutSettingsNotifier *workoutSettingsProvider();
    // Discards the workout settings so they load again from the store.
    void invalidateWorkoutSettingsProvider();
    // The window's resolved language and its translators.
    LanguageController *languageController();

    // The window's page stack, its modal dialogs and its floating notices.
    Navigator *navigator();
    DialogHost *dialogHost();
    NoticeHost *noticeHost();

    // The scope a QML engine's singletons read from (set by whoever creates the engine).
    static AppScope *fromEngine(QObject *engine);
    void attachToEngine(QObject *engine);

private:
    Options m_options;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<db::DatabaseInitializer> m_databaseInitializer;
    std::unique_ptr<PreferencesStore> m_preferences;
    std::unique_ptr<ThemeNotifier> m_theme;
    std::unique_ptr<LocaleNotifier> m_locale;
    std::unique_ptr<WorkoutSettingsNotifier> m_workoutSettings;
    std::unique_ptr<LanguageController> m_language;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<DialogHost> m_dialogHost;
    std::unique_ptr<NoticeHost> m_noticeHost;
};

} // namespace liftora
