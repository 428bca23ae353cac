#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QNetworkAccessManager;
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
class McpActionRegistry;
class McpBridgeService;
class McpCaptureService;
class PhotoService;
class FileChooser;
class HttpClient;
class AuthTokenStorage;
class AuthService;
class ApiClient;
class SyncService;
class SyncManager;
struct FusionAuthConfig;
struct SyncConfig;
template <typename T>
class McpEntry;
struct McpExecution;
struct McpAppState;
struct McpFocusedContext;

// The application-wide container of long-lived objects, one per process, created in main().
// Each entry is created the first time it is read and lives until the scope goes away.
class AppScope : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString databasePath; // empty: "liftora.sqlite" in the documents folder
        QString documentsFolder; // empty: the user's documents folder (photos go below it)
        // Where the owner-only token file goes when no credential store answers; empty: the
        // per-user application-data folder.
        QString appDataFolder;
        bool tokensInFileOnly = false; // true: never ask the credential store (tests)
        QString preferencesPath; // empty: the system's preferences store
        // The backend's and the identity server's base URLs; empty: the build environment's (tests).
        QString backendUrl;
        QString identityUrl;
        // The system's preferred languages; unset: the operating system's.
        std::optional<QStringList> systemLanguages;
    };

    explicit AppScope(QObject *parent = nullptr);
    explicit AppScope(Options options, QObject *parent = nullptr);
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

    // The process's one network access; the identity server's client (10-second time-outs, no
    // interceptor); the signed-in user's tokens and the authentication state.
    QNetworkAccessManager *networkAccessManager();
    const FusionAuthConfig &fusionAuthConfigProvider();
    HttpClient *fusionAuthClientProvider();
    AuthTokenStorage *authTokenStorageProvider();
    AuthService *authServiceProvider();
    // The signed-in user's access-token payload, or an empty object; observe
    // AuthService::stateChanged, after which it is recomputed.
    QJsonObject currentUserClaimsProvider();
    // The backend's address and durations, and its client with the bearer-token interceptor.
    const SyncConfig &syncConfigProvider();
    ApiClient *apiClientProvider();
    // Push and pull of the six user-data tables over the API client.
    SyncService *syncServiceProvider();
    // When synchronisations run and how the last one went. The root connects it to the
    // authentication state (LiftoraRoot).
    SyncManager *syncManagerProvider();

    // Picks exercise photos and copies them into the documents folder.
    PhotoService *photoServiceProvider();
    // The system's file-open and file-save dialogs (photos, backups, CSV files).
    FileChooser *fileChooserProvider();
    // The window's page stack, its modal dialogs and its floating notices.
    Navigator *navigator();
    DialogHost *dialogHost();
    NoticeHost *noticeHost();
    // Objects a feature keeps for the process (the profile entry, the rest timer), made by the
    // feature on first read under a key it owns: core holds them without knowing their types, so
    // it includes no feature. They go first when the scope goes away (after the bridge, before
    // the network users), the last made first.
    template <typename T, typename Make>
    T *featureObject(const char *key, Make &&make)
    {
        if (QObject *existing = findFeatureObject(key))
            return static_cast<T *>(existing);
        std::unique_ptr<T> made = make();
        T *raw = made.get();
        m_featureObjects.emplace_back(QByteArray(key), std::move(made));
        return raw;
    }
    // The object made under key, or none yet.
    QObject *findFeatureObject(const char *key) const;

    // The assistant bridge and what it reports: the registered screen actions, whether an
    // assistant is connected, the action it runs, the shell's route and a pushed screen's
    // sub-route, the focused context and the content-area capture. The bridge is started after
    // the first frame; it stops and removes its session file when the scope goes away.
    McpBridgeService *mcpBridgeServiceProvider();
    McpActionRegistry *mcpActionRegistryProvider();
    McpEntry<bool> *mcpConnectedProvider();
    McpEntry<std::optional<McpExecution>> *mcpExecutingActionProvider();
    McpEntry<std::optional<McpAppState>> *mcpCurrentRouteProvider();
    McpEntry<std::optional<McpAppState>> *mcpSubRouteProvider();
    McpEntry<McpFocusedContext> *mcpFocusedContextProvider();
    McpCaptureService *mcpCaptureServiceProvider();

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
    std::unique_ptr<PhotoService> m_photoService;
    std::unique_ptr<FileChooser> m_fileChooser;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<FusionAuthConfig> m_fusionAuthConfig;
    std::unique_ptr<HttpClient> m_fusionAuthClient;
    std::unique_ptr<AuthTokenStorage> m_authTokenStorage;
    std::unique_ptr<AuthService> m_authService;
    std::unique_ptr<SyncConfig> m_syncConfig;
    std::unique_ptr<ApiClient> m_apiClient;
    std::unique_ptr<SyncService> m_syncService;
    std::unique_ptr<SyncManager> m_syncManager;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<DialogHost> m_dialogHost;
    std::unique_ptr<NoticeHost> m_noticeHost;
    std::vector<std::pair<QByteArray, std::unique_ptr<QObject>>> m_featureObjects;
    std::unique_ptr<McpActionRegistry> m_mcpActionRegistry;
    std::unique_ptr<McpEntry<bool>> m_mcpConnected;
    std::unique_ptr<McpEntry<std::optional<McpExecution>>> m_mcpExecutingAction;
    std::unique_ptr<McpEntry<std::optional<McpAppState>>> m_mcpCurrentRoute;
    std::unique_ptr<McpEntry<std::optional<McpAppState>>> m_mcpSubRoute;
    std::unique_ptr<McpEntry<McpFocusedContext>> m_mcpFocusedContext;
    std::unique_ptr<McpCaptureService> m_mcpCaptureService;
    std::unique_ptr<McpBridgeService> m_mcpBridgeService;
};

} // namespace liftora
