/*
 * Builds the application's long-lived objects on demand and takes them down in a fixed order. A
 * getter that finds its member empty constructs the object, calling the getters of what it depends
 * on: reading the sync manager brings in the sync service, the API client, the network access, the
 * database and the preferences. Callers get plain pointers or references while the scope keeps
 * ownership. Overrides in m_options are read when the object concerned is made. The getters take
 * no lock, so they belong on one thread. The destructor follows the dependencies backwards, users
 * before what they use.
 */
#include "app_scope.h"

#include "preferences_store.h"
#include "workout_settings.h"

#include "../database/database.h"
#include "../database/database_initializer.h"
#include "../l10n/language_controller.h"
#include "../l10n/locale_notifier.h"
#include "../mcp/mcp_action.h"
#include "../mcp/mcp_app_state.h"
#include "../mcp/mcp_bridge_service.h"
#include "../mcp/mcp_capture_service.h"
#include "../navigation/dialog_host.h"
#include "../navigation/navigator.h"
#include "../navigation/notice_host.h"
#include "../auth/account_switch_dialog.h"
#include "../auth/auth_service.h"
#include "../auth/token_storage.h"
#include "../config/app_environment.h"
#include "../net/http_client.h"
#include "../services/file_chooser.h"
#include "../services/photo_service.h"
#include "../sync/api_client.h"
#include "../sync/sync_manager.h"
#include "../sync/sync_service.h"
#include "../theme/theme_notifier.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <QStandardPaths>
#include <QVariant>

namespace liftora {

namespace {
// The dynamic property under which attachToEngine() leaves the scope and fromEngine() looks it up.
const char *const kEngineProperty = "_liftora_scope";

// The photo's file-open dialog: one image file, from the pictures folder.
QCoro::Task<QString> pickImageFile(QPointer<FileChooser> chooser)
{
    // With the chooser gone the answer is an empty path. This function is no coroutine itself, so
    // the finished task comes from a small one without captures, which leaves nothing to dangle.
    if (!chooser)
        return []() -> QCoro::Task<QString> { co_return QString(); }();
    FileChooserOptions options;
    options.title = QCoreApplication::translate("PhotoService", "Choose a photo");
    // The patterns enter through %1, so a translation can change the label but not the file types
    // offered.
    options.nameFilters = {
        QCoreApplication::translate("PhotoService", "Images (%1)")
            .arg(QStringLiteral("*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic *.heif *.tif *.tiff"))};
    options.folder = PhotoService::pickerStartFolder();
    options.rememberAs = QStringLiteral("photo");
    return chooser->choose(std::move(options));
}
} // namespace

AppScope::AppScope(QObject *parent) : AppScope(Options(), parent) {}

// Only stores the options; no entry exists until its getter is first called.
AppScope::AppScope(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

AppScope::~AppScope()
{
    // Open dialogs are closed as dismissed while everything they may touch still exists, so
    // the coroutines awaiting their answers end instead of staying suspended for ever.
    if (m_dialogHost)
        m_dialogHost->dismissAll();
    // The bridge first: it drops its clients and removes its session file.
    m_mcpBridgeService.reset();
    // Features' objects, the last made first; then network users before the network access.
    while (!m_featureObjects.empty())
        m_featureObjects.pop_back();
    // Disposed while the sync service and everything below it still exist.
    if (m_syncManager)
        m_syncManager->dispose();
    // Each line frees a user before the object it was given: manager, sync service, API client,
    // then the authentication service ahead of its token storage and HTTP client, and the network
    // access last. A new member needs its place here according to what it uses.
    m_syncManager.reset();
    m_syncService.reset();
    m_apiClient.reset();
    m_authService.reset();
    m_authTokenStorage.reset();
    m_fusionAuthClient.reset();
    m_network.reset();
    // Users of the store and the preferences go first; the store then finishes queued writes.
    m_noticeHost.reset();
    // The file chooser may outlive the dialog host because it holds it through a QPointer, which
    // turns null here. Further down, the language controller goes before the locale it was built
    // on, and the database initializer before the database.
    m_dialogHost.reset();
    m_navigator.reset();
    m_photoService.reset();
    m_fileChooser.reset();
    m_language.reset();
    m_workoutSettings.reset();
    m_locale.reset();
    m_theme.reset();
    m_preferences.reset();
    m_databaseInitializer.reset();
    m_database.reset();
}

db::AppDatabase *AppScope::databaseProvider()
{
    if (!m_database) {
        const QString path =
            m_options.databasePath.isEmpty() ? db::AppDatabase::defaultFilePath() : m_options.databasePath;
        m_database = std::make_unique<db::AppDatabase>(path);
    }
    return m_database.get();
}

db::DatabaseInitializer *AppScope::databaseInitializerProvider()
{
    if (!m_databaseInitializer) {
        m_databaseInitializer = std::make_unique<db::DatabaseInitializer>(databaseProvider(), preferencesStore());
        // Started once, on creation only. The member is already set at this point, so a read of
        // this getter during start() returns the same object instead of making a second one.
        m_databaseInitializer->start();
    }
    return m_databaseInitializer.get();
}

PreferencesStore *AppScope::preferencesStore()
{
    if (!m_preferences)
        m_preferences = std::make_unique<SettingsPreferencesStore>(m_options.preferencesPath);
    return m_preferences.get();
}

QNetworkAccessManager *AppScope::networkAccessManager()
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    return m_network.get();
}

// Held by pointer so that "not made yet" can be told apart; the reference stays valid as long as
// the scope. The backendUrl override is applied here and in syncConfigProvider() alike, so both
// clients' settings name the same backend.
const FusionAuthConfig &AppScope::fusionAuthConfigProvider()
{
    if (!m_fusionAuthConfig)
        m_fusionAuthConfig = std::make_unique<FusionAuthConfig>(FusionAuthConfig{
            m_options.identityUrl.isEmpty() ? AppEnvironment::fusionAuthUrl() : m_options.identityUrl,
            AppEnvironment::authApplicationId(),
            m_options.backendUrl.isEmpty() ? AppEnvironment::backendUrl() : m_options.backendUrl, 8765});
    return *m_fusionAuthConfig;
}

HttpClient *AppScope::fusionAuthClientProvider()
{
    if (!m_fusionAuthClient)
        m_fusionAuthClient = std::make_unique<HttpClient>(
            networkAccessManager(), HttpClient::Options{QUrl(fusionAuthConfigProvider().baseUrl), 10000, 10000, {}});
    return m_fusionAuthClient.get();
}

AuthTokenStorage *AppScope::authTokenStorageProvider()
{
    if (!m_authTokenStorage) {
        const QString folder = m_options.appDataFolder.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                   : m_options.appDataFolder;
        // The file store is made in either case. Normally the keychain store takes it over as its
        // fallback; with tokensInFileOnly it is handed to the token storage directly and no
        // keychain store is created.
        std::unique_ptr<SecretStore> secrets = std::make_unique<FileSecretStore>(folder);
        if (!m_options.tokensInFileOnly)
            secrets = std::make_unique<KeychainSecretStore>(QStringLiteral("Liftora"), std::move(secrets));
        m_authTokenStorage = std::make_unique<AuthTokenStorage>(std::move(secrets), preferencesStore());
    }
    return m_authTokenStorage.get();
}

AuthService *AppScope::authServiceProvider()
{
    if (!m_authService) {
        m_authService =
            std::make_unique<AuthService>(fusionAuthClientProvider(), fusionAuthConfigProvider(),
                                          authTokenStorageProvider(), databaseProvider(), preferencesStore());
        // The prompt gets a QPointer because it waits for the user's answer: the pointer reads
        // null once the scope is destroyed.
        m_authService->setAccountSwitchPrompt([this](int unsyncedChanges) {
            return askToReplaceOtherAccountsData(QPointer<AppScope>(this), unsyncedChanges);
        });
        // Looked up at each call, so the service gets the localizations of that moment, and
        // building it does not build the language controller.
        m_authService->setLanguage([this] { return languageController()->localizations(); });
    }
    return m_authService.get();
}

QJsonObject AppScope::currentUserClaimsProvider()
{
    return authServiceProvider()->currentUserClaims();
}

const SyncConfig &AppScope::syncConfigProvider()
{
    if (!m_syncConfig)
        m_syncConfig = std::make_unique<SyncConfig>(
            SyncConfig{m_options.backendUrl.isEmpty() ? AppEnvironment::backendUrl() : m_options.backendUrl});
    return *m_syncConfig;
}

ApiClient *AppScope::apiClientProvider()
{
    // The API client receives a way to reach the authentication service, not the service itself,
    // so this getter does not create it. The service is made when the callback first runs, unless
    // something read it earlier.
    if (!m_apiClient)
        m_apiClient = std::make_unique<ApiClient>(networkAccessManager(), syncConfigProvider(),
                                                  [this] { return authServiceProvider(); });
    return m_apiClient.get();
}

SyncService *AppScope::syncServiceProvider()
{
    if (!m_syncService) {
        m_syncService = std::make_unique<SyncService>(databaseProvider(), apiClientProvider(), preferencesStore());
        // The sync service reports a moved active phase, and the settings notifier then reads the
        // stored values again. If no notifier exists yet this does nothing, as its construction
        // reads the store anyway.
        m_syncService->setActivePhaseMovedHandler([this] { invalidateWorkoutSettingsProvider(); });
    }
    return m_syncService.get();
}

SyncManager *AppScope::syncManagerProvider()
{
    if (!m_syncManager) {
        m_syncManager = std::make_unique<SyncManager>(syncServiceProvider(), syncConfigProvider());
        // A run that began before the first-run seeding ended would hand the account only the
        // defaults seeded so far; the rest would wait for a later pull to be settled.
        m_syncManager->setBeforeRun([this]() -> QCoro::Task<void> {
            // Tests the member instead of calling the getter, so a synchronisation never starts
            // the seeding by itself. Without an initializer there is nothing to wait for, and an
            // already finished task lets the run go on.
            if (!m_databaseInitializer)
                return []() -> QCoro::Task<void> { co_return; }();
            return m_databaseInitializer->whenSettled();
        });
    }
    return m_syncManager.get();
}

PhotoService *AppScope::photoServiceProvider()
{
    if (!m_photoService) {
        const QString folder = m_options.documentsFolder.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                   : m_options.documentsFolder;
        m_photoService = std::make_unique<PhotoService>(folder);
        // The picker keeps a guarded pointer, not the scope: should the chooser be gone when a
        // photo is picked, pickImageFile() answers with an empty path.
        QPointer<FileChooser> chooser(fileChooserProvider());
        m_photoService->setFilePicker([chooser] { return pickImageFile(chooser); });
    }
    return m_photoService.get();
}

FileChooser *AppScope::fileChooserProvider()
{
    if (!m_fileChooser)
        m_fileChooser = std::make_unique<FileChooser>(QPointer<DialogHost>(dialogHost()), preferencesStore());
    return m_fileChooser.get();
}

ThemeNotifier *AppScope::themeProvider()
{
    if (!m_theme)
        m_theme = std::make_unique<ThemeNotifier>(preferencesStore());
    return m_theme.get();
}

LocaleNotifier *AppScope::localeProvider()
{
    if (!m_locale)
        m_locale = std::make_unique<LocaleNotifier>(preferencesStore());
    return m_locale.get();
}

WorkoutSettingsNotifier *AppScope::workoutSettingsProvider()
{
    if (!m_workoutSettings)
        m_workoutSettings = std::make_unique<WorkoutSettingsNotifier>(preferencesStore());
    return m_workoutSettings.get();
}

void AppScope::invalidateWorkoutSettingsProvider()
{
    // Readers hold the notifier, so it stays and reloads instead of being replaced.
    if (m_workoutSettings)
        m_workoutSettings->reload();
}

LanguageController *AppScope::languageController()
{
    if (!m_language) {
        // value_or() looks at whether the option is set, not at its content: a list set to empty
        // stays empty, and only an unset one is replaced by the operating system's languages.
        QStringList system = m_options.systemLanguages.value_or(QLocale::system().uiLanguages());
        m_language = std::make_unique<LanguageController>(localeProvider(), std::move(system));
    }
    return m_language.get();
}

Navigator *AppScope::navigator()
{
    if (!m_navigator)
        m_navigator = std::make_unique<Navigator>();
    return m_navigator.get();
}

DialogHost *AppScope::dialogHost()
{
    if (!m_dialogHost)
        m_dialogHost = std::make_unique<DialogHost>();
    return m_dialogHost.get();
}

NoticeHost *AppScope::noticeHost()
{
    if (!m_noticeHost)
        m_noticeHost = std::make_unique<NoticeHost>();
    return m_noticeHost.get();
}

QObject *AppScope::findFeatureObject(const char *key) const
{
    // Compares the text of the keys, not their addresses, so equal literals in different source
    // files find the same object. featureObject() casts the result without a check, hence one key
    // must always go with one type.
    for (const auto &[name, object] : m_featureObjects)
        if (name == key)
            return object.get();
    return nullptr;
}

McpBridgeService *AppScope::mcpBridgeServiceProvider()
{
    if (!m_mcpBridgeService) {
        // Collecting the entries creates those not read before. They outlive the bridge, which the
        // destructor resets first, while they are freed with the remaining members after its body.
        // Unlike the database initializer, the bridge gets no start call here.
        m_mcpBridgeService = std::make_unique<McpBridgeService>(
            McpBridgeEntries{mcpActionRegistryProvider(), mcpConnectedProvider(), mcpExecutingActionProvider(),
                             mcpCurrentRouteProvider(), mcpSubRouteProvider(), mcpFocusedContextProvider(),
                             mcpCaptureServiceProvider()});
    }
    return m_mcpBridgeService.get();
}

McpActionRegistry *AppScope::mcpActionRegistryProvider()
{
    if (!m_mcpActionRegistry)
        m_mcpActionRegistry = std::make_unique<McpActionRegistry>();
    return m_mcpActionRegistry.get();
}

McpEntry<bool> *AppScope::mcpConnectedProvider()
{
    if (!m_mcpConnected)
        m_mcpConnected = std::make_unique<McpConnectedEntry>(false);
    return m_mcpConnected.get();
}

McpEntry<std::optional<McpExecution>> *AppScope::mcpExecutingActionProvider()
{
    if (!m_mcpExecutingAction)
        m_mcpExecutingAction = std::make_unique<McpExecutingActionEntry>();
    return m_mcpExecutingAction.get();
}

McpEntry<std::optional<McpAppState>> *AppScope::mcpCurrentRouteProvider()
{
    if (!m_mcpCurrentRoute)
        m_mcpCurrentRoute = std::make_unique<McpRouteEntry>();
    return m_mcpCurrentRoute.get();
}

McpEntry<std::optional<McpAppState>> *AppScope::mcpSubRouteProvider()
{
    // A separate entry of the same type as the current route, so setting a sub-route leaves the
    // shell's route as it was.
    if (!m_mcpSubRoute)
        m_mcpSubRoute = std::make_unique<McpRouteEntry>();
    return m_mcpSubRoute.get();
}

McpEntry<McpFocusedContext> *AppScope::mcpFocusedContextProvider()
{
    if (!m_mcpFocusedContext)
        m_mcpFocusedContext = std::make_unique<McpFocusedContextEntry>();
    return m_mcpFocusedContext.get();
}

McpCaptureService *AppScope::mcpCaptureServiceProvider()
{
    if (!m_mcpCaptureService)
        m_mcpCaptureService = std::make_unique<McpCaptureService>();
    return m_mcpCaptureService.get();
}

AppScope *AppScope::fromEngine(QObject *engine)
{
    // A null engine, or one without the property, yields null: the missing property reads as an
    // invalid QVariant, whose QObject pointer is null, and qobject_cast passes that on.
    return engine ? qobject_cast<AppScope *>(engine->property(kEngineProperty).value<QObject *>()) : nullptr;
}

void AppScope::attachToEngine(QObject *engine)
{
    // Stored as QObject *, the type fromEngine() asks for. The pointer is plain and not owned, so
    // the scope must outlive the engine's use of it; the engine must not be null.
    engine->setProperty(kEngineProperty, QVariant::fromValue<QObject *>(this));
}

} // namespace liftora
