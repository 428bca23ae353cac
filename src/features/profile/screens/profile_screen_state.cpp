/*
 * Turns two sources, the user profile held by UserProfileProvider and the signed-in user's token
 * claims, into the strings and flags a view binds to. The getters keep no copies: each call reads
 * the sources again, and the single changed() signal makes the bindings ask once more. Until
 * start() has set m_container and m_provider, the getters answer with fallbacks, such as loading
 * being true and the texts empty. The button and the assistant's action both reach the editor
 * through pushEditor().
 */
#include "profile_screen_state.h"

#include "core/auth/auth_service.h"
#include "core/auth/delete_account_flow.h"
#include "core/auth/logout_flow.h"
#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/config/app_environment.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/shown_messages.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/security/outside_addresses.h"
#include "core/widgets/value_input_logic.h"
#include "core/l10n/long_date.h"
#include "core/navigation/routes.h"
#include "features/profile/providers/user_profile_provider.h"
#include "features/profile/screens/edit_profile_screen_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcProfileScreen, "liftora.profile")
constexpr const char *kContext = "ProfileScreen";

// Keeps the bare pointer, so `text` must be a string literal or live as long. Translation happens
// when the label is asked for, which lets it follow a language change.
McpAction::Label label(const char *text)
{
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

// The profile travels as a copy inside the QVariant, so a later reload does not alter an open
// form. The key "profile" has to match the property name in EditProfileScreenState.
void pushEditor(AppScope *scope, const UserProfile &profile)
{
    scope->navigator()->push(QStringLiteral("edit_profile"), QUrl(ProfileScreenState::editView()),
                             {{QStringLiteral("profile"), QVariant::fromValue(profile)}});
}

// The QPointers are taken by value and so live in the coroutine's frame; they read null once their
// object is destroyed. A missing provider and a profile not yet loaded end in the same exception,
// which reaches whoever awaits the task.
QCoro::Task<McpJson> runOpenEdit(QPointer<ProfileScreenState> self, QPointer<UserProfileProvider> provider)
{
    // What the entry holds right now; nothing waits for a load.
    if (!provider || !provider->profile())
        throw Exception(QStringLiteral("Profile not loaded yet. Wait for the profile screen to load."));
    if (self && self->scope())
        pushEditor(self->scope(), *provider->profile());
    co_return McpJson();
}
} // namespace

ProfileScreenState::ProfileScreenState(QObject *parent) : ScreenState(parent) {}

// unwatch() answers the one watch() in start(). A screen destroyed before start() has m_watching
// false and gives nothing back, and m_provider is null if the provider went first.
ProfileScreenState::~ProfileScreenState()
{
    m_profileActions.reset();
    // The last watcher gone: the profile is discarded and loads afresh next time.
    if (m_provider && m_watching)
        m_provider->unwatch();
}

QString ProfileScreenState::editView()
{
    return routes::view(QStringLiteral("edit_profile")).toString();
}

// The order matters: m_provider is set before buildActions(), which copies it into the handler,
// and the signals are connected before watch(), so a change raised during that call is not missed.
// The closing changed() replaces the fallbacks that bindings read earlier.
void ProfileScreenState::start()
{
    m_container = scope();
    m_provider = userProfileProvider(scope());
    connect(m_provider, &UserProfileProvider::changed, this, &ProfileScreenState::changed);
    connect(scope()->authServiceProvider(), &AuthService::stateChanged, this, &ProfileScreenState::changed);
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &ProfileScreenState::changed);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &ProfileScreenState::changed);
    m_profileActions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_profileActions->setActions(buildActions());
    m_watching = true;
    m_provider->watch();
    Q_EMIT changed();
}

// Returns a reference, so the empty fallback is static; a local one would dangle.
const std::optional<UserProfile> &ProfileScreenState::profile() const
{
    static const std::optional<UserProfile> none;
    return m_provider ? m_provider->profile() : none;
}

bool ProfileScreenState::loading() const
{
    return !m_provider || m_provider->value().isLoading();
}

bool ProfileScreenState::hasError() const
{
    return m_provider && m_provider->value().hasError();
}

QString ProfileScreenState::errorText() const
{
    return hasError() ? m_provider->value().errorText() : QString();
}

QString ProfileScreenState::shownErrorText() const
{
    return shownMessage(errorText());
}

bool ProfileScreenState::hasProfile() const
{
    return m_provider && m_provider->value().hasData();
}

// A missing claim or one that is not a string gives nullopt. An empty string still counts as a
// claim: hasEmail() is then true while email() is empty.
std::optional<QString> ProfileScreenState::emailClaim() const
{
    if (!m_container)
        return std::nullopt;
    const QJsonValue email = m_container->authServiceProvider()->currentUserClaims().value(QStringLiteral("email"));
    return email.isString() ? std::optional<QString>(email.toString()) : std::nullopt;
}

QString ProfileScreenState::shownName() const
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    return liftora::shownName(profile() ? profile()->displayName : std::nullopt, emailClaim());
}

QString ProfileScreenState::initials() const
{
    return computeInitials(shownName());
}

QString ProfileScreenState::avatarUrl() const
{
    // Only a picture fetched over https (or from this machine in a local build); any other
    // address, a local file or a resource among them, shows the initials.
    return profile() && profile()->avatarUrl
               ? loadablePictureUrl(*profile()->avatarUrl, AppEnvironment::current()).toString()
               : QString();
}

QString ProfileScreenState::email() const
{
    return emailClaim().value_or(QString());
}

bool ProfileScreenState::hasEmail() const
{
    return emailClaim().has_value();
}

bool ProfileScreenState::emailVerified() const
{
    if (!m_container)
        return false;
    const QJsonValue v =
        m_container->authServiceProvider()->currentUserClaims().value(QStringLiteral("email_verified"));
    // Only a JSON true counts; a missing claim or the text "true" reads as not verified.
    return v.isBool() && v.toBool();
}

QString ProfileScreenState::language() const
{
    return m_container ? m_container->languageController()->language() : QStringLiteral("de");
}

QString ProfileScreenState::memberSince() const
{
    // Converted to local time before the date is cut off: 23:30 UTC on 31 March is already 1 April
    // at UTC+2. The birth date is a plain date and needs no such step.
    return profile() ? formatLongDate(profile()->createdAt.toLocalTime().date(), language()) : QString();
}

QString ProfileScreenState::birthday() const
{
    return profile() && profile()->birthDate ? formatLongDate(*profile()->birthDate, language()) : QString();
}

QString ProfileScreenState::bodyWeight() const
{
    if (!profile() || !profile()->bodyWeightKg || !m_container)
        return {};
    // As the editor shows it: the preferred unit, one decimal, the window's decimal point.
    const WeightUnit unit = m_container->workoutSettingsProvider()->settingsOrDefaults().weightUnit;
    // Shares the editor's formatter so that both screens show the same number: 80 kg shown in
    // kilograms with a decimal comma gives "80,0", then a space and the unit's suffix.
    return EditProfileScreenState::formatBodyWeight(*profile()->bodyWeightKg, unit, decimalPointFor(language()))
           + QLatin1Char(' ') + shownUnit(unit).suffix;
}

QString ProfileScreenState::locale() const
{
    return profile() && profile()->locale ? *profile()->locale : QString();
}

void ProfileScreenState::retry()
{
    if (m_container)
        invalidateUserProfileProvider(m_container);
}

// Without a loaded profile the button does nothing, whereas the action reports an exception.
void ProfileScreenState::openEdit()
{
    if (scope() && profile())
        pushEditor(scope(), *profile());
}

// Dropping a QCoro task does not cancel it, so the flow runs on after this returns. It gets a
// QPointer because the screen may be gone before it ends.
void ProfileScreenState::signOut()
{
    // Both flows end in a defined state; a store failure inside the sign-out is only logged here.
    auto task =
        logFailure(performSafeLogout(QPointer<QObject>(this), m_container), lcProfileScreen, "sign-out failed:");
    Q_UNUSED(task)
}

void ProfileScreenState::deleteAccount()
{
    auto task = logFailure(performDeleteAccount(QPointer<QObject>(this), m_container), lcProfileScreen,
                           "account deletion failed:");
    Q_UNUSED(task)
}

const QList<McpAction> &ProfileScreenState::actions() const
{
    static const QList<McpAction> none;
    return m_profileActions ? m_profileActions->actions() : none;
}

QList<McpAction> ProfileScreenState::buildActions()
{
    // The handler captures these instead of `this`, so a call arriving after the screen is
    // destroyed finds null rather than a dangling pointer.
    QPointer<ProfileScreenState> self(this);
    QPointer<UserProfileProvider> provider = m_provider;
    McpAction openEdit;
    openEdit.id = QStringLiteral("profile.open_edit");
    openEdit.description = QStringLiteral("Open the profile editor form. The form loads the current profile data. "
                                          "Use edit_profile.* actions afterwards to change fields.");
    // QT_TRANSLATE_NOOP only marks the text for extraction; its context must equal kContext, or
    // the lookup in label() finds no translation.
    openEdit.label = label(QT_TRANSLATE_NOOP("ProfileScreen", "Open profile editor"));
    openEdit.handler = [self, provider](McpJson) { return runOpenEdit(self, provider); };
    return {openEdit};
}

} // namespace liftora
