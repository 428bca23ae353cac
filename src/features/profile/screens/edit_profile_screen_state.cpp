/*
 * Holds the edit form of the signed-in user's profile and saves it. setProfile() fills the fields,
 * the assistant's actions change them through the form's own setters, and runSave() checks them,
 * sends them in one PUT and closes the page when that succeeds. The body weight is text in the
 * shown unit; beside it the exact kg and the text written from it are kept, so changes of unit or
 * decimal point do not add rounding errors. start() needs the scope: it registers the actions and
 * ties the form to language, unit and theme.
 */
#include "edit_profile_screen_state.h"

#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/shown_messages.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/sync/api_client.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/value_input_logic.h"
#include "core/l10n/long_date.h"
#include "features/profile/providers/user_profile_provider.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcEditProfile, "liftora.profile")

constexpr const char *kContext = "EditProfileScreen";
const QString kPickerView = QStringLiteral("qrc:/qt/qml/Liftora/features/profile/screens/BirthDatePickerDialog.qml");

// The typed weight with "," read as ".", or none when it is no finite number.
std::optional<double> readWeight(const QString &text)
{
    // Typing accepts only digits, "." and ","; the German and the English point both read.
    QString normalised = text.trimmed();
    // "80,5" becomes "80.5" and reads; "1.234,5" becomes "1.234.5" and does not.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

McpAction::Label label(const char *text)
{
    // Translated at each call with the localisation handed in, so the label is not fixed to one
    // language. Only the pointer is captured, so `text` must outlive the action, as a string
    // literal does.
    return [text](const AppLocalizations &l10n, const McpJson &) { return l10n.translate(kContext, text); };
}

const McpJson *param(const McpJson &params, const char *key)
{
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A text parameter the checks have let through.
QString givenText(const McpJson &params, const char *key)
{
    // at() throws for a missing key and get() for a value that is no string, so this belongs
    // behind withParamChecks().
    return QString::fromStdString(params.at(key).get<std::string>());
}

// ---- the actions ----

QCoro::Task<McpJson> runSetDisplayName(QPointer<EditProfileScreenState> self, McpJson params)
{
    // The action coroutines are free functions that take their arguments by value: the copies live
    // in the coroutine, whereas a lambda's captures would go with the lambda. Each tests `self`
    // before using it, since a QPointer turns null when the page is destroyed.
    const QString name = givenText(params, "name");
    if (!self)
        co_return McpJson();
    self->setDisplayName(name);
    McpJson result = McpJson::object();
    result["name"] = toMcpJson(name);
    co_return result;
}

QCoro::Task<McpJson> runSetBirthDate(QPointer<EditProfileScreenState> self, McpJson params)
{
    const QString text = givenText(params, "date");
    McpJson result = McpJson::object();
    if (text.trimmed().toLower() == QLatin1String("clear")) {
        if (!self)
            co_return McpJson();
        self->setBirthDate(std::nullopt);
        result["date"] = nullptr;
        co_return result;
    }
    const std::optional<QDate> date = parseIsoDate(text.trimmed());
    if (!date)
        throw Exception(QStringLiteral("Invalid date \"%1\". Use yyyy-MM-dd format.").arg(text));
    if (!self)
        co_return McpJson();
    self->setBirthDate(*date);
    result["date"] = toMcpJson(date->toString(QStringLiteral("yyyy-MM-dd")));
    co_return result;
}

QCoro::Task<McpJson> runSetBodyWeight(QPointer<EditProfileScreenState> self, McpJson params)
{
    // The handler for this action has no withParamChecks(), so the value's presence and type are
    // tested here; text, whole and fractional numbers all become text and share one path.
    const McpJson *value = param(params, "weight");
    QString text;
    if (value && value->is_string())
        text = QString::fromStdString(value->get<std::string>());
    else if (value && value->is_number_integer())
        text = QString::number(value->get<qint64>());
    else if (value && value->is_number())
        text = QString::number(value->get<double>(), 'g', 17);
    else
        throw Exception(QStringLiteral("edit_profile.set_body_weight requires a \"weight\" value."));
    text = text.trimmed();
    McpJson result = McpJson::object();
    if (text.toLower() == QLatin1String("clear")) {
        if (!self)
            co_return McpJson();
        self->setBodyWeight(QString());
        result["weight"] = nullptr;
        co_return result;
    }
    // A number written with 17 digits reads back as the same double. The limits are in kg and
    // inclusive, whatever unit the form shows.
    const std::optional<double> weight = readWeight(text);
    if (!weight || *weight < 20 || *weight > 400)
        throw Exception(QStringLiteral("Weight must be a number between 20 and 400 kg."));
    if (!self)
        co_return McpJson();
    self->setBodyWeightKg(*weight);
    result["weight"] = *weight;
    co_return result;
}

QCoro::Task<McpJson> runSetLocale(QPointer<EditProfileScreenState> self, McpJson params)
{
    const QString locale = givenText(params, "locale");
    if (!self)
        co_return McpJson();
    self->setLocale(locale);
    McpJson result = McpJson::object();
    result["locale"] = toMcpJson(locale);
    co_return result;
}

QCoro::Task<McpJson> runSaveAction(QPointer<EditProfileScreenState> self, McpJson)
{
    if (!self)
        co_return McpJson();
    // Waiting for the whole save lets the answer carry its error. A successful save closes the
    // page, so `self` is tested again afterwards.
    co_await self->runSave();
    if (self && !self->errorText().isEmpty()) {
        McpJson result = McpJson::object();
        result["error"] = toMcpJson(self->errorText());
        co_return result;
    }
    co_return McpJson();
}

QCoro::Task<McpJson> runCancel(QPointer<EditProfileScreenState> self, McpJson)
{
    if (self)
        self->cancel();
    co_return McpJson();
}

QCoro::Task<void> pickDate(QPointer<EditProfileScreenState> self, Pending<QVariant>::Awaiter answer)
{
    const QVariant picked = co_await answer;
    if (!self)
        co_return;
    // The dialog's answer may be a QDate or an ISO text. An answer that is neither, such as an
    // empty one, leaves the birth date as it is.
    QDate date = picked.toDate();
    if (!date.isValid())
        date = QDate::fromString(picked.toString(), Qt::ISODate);
    if (date.isValid())
        self->setBirthDate(date);
}
} // namespace

EditProfileScreenState::EditProfileScreenState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

EditProfileScreenState::~EditProfileScreenState()
{
    m_editActions.reset();
}

QString EditProfileScreenState::validateDisplayName(const QString &text)
{
    // Counts UTF-16 units after trimming, which is the form buildBody() sends; exactly 100 pass.
    return text.trimmed().size() > 100 ? QCoreApplication::translate("EditProfileScreen", "At most 100 characters")
                                       : QString();
}

QString EditProfileScreenState::validateBodyWeight(const QString &text, WeightUnit unit, QChar decimalPoint)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> weight = readWeight(text);
    if (!weight)
        return QCoreApplication::translate("EditProfileScreen", "Invalid number");
    const ShownUnit shown = shownUnit(unit);
    const double kg = toStored(*weight, shown);
    if (kg < 20 || kg > 400) {
        if (unit == WeightUnit::kg)
            return QCoreApplication::translate("EditProfileScreen", "Value between 20 and 400 kg");
        // The bounds in the shown unit, rounded inwards so that both pass.
        const double low = std::ceil(toShown(20, shown) * 10) / 10;
        // 20 kg is about 44.09 lbs: times 10 and rounded up is 441, so 44.1. 400 kg is about
        // 881.85 lbs: 8818.5 rounded down is 8818, so 881.8. Plain rounding could name a bound
        // that the test above refuses.
        const double high = std::floor(toShown(400, shown) * 10) / 10;
        auto written = [decimalPoint](double x) {
            return QString::number(x, 'f', 1).replace(QLatin1Char('.'), decimalPoint);
        };
        //: The allowed body weights in the preferred unit, e.g. "Value between 44.1 and 881.8 lbs".
        return QCoreApplication::translate("EditProfileScreen", "Value between %1 and %2 %3")
            .arg(written(low), written(high), shown.suffix);
    }
    return {};
}

QString EditProfileScreenState::formatBodyWeight(double kg, WeightUnit unit, QChar decimalPoint)
{
    QString text = QString::number(toShown(kg, shownUnit(unit)), 'f', 1);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

QJsonObject EditProfileScreenState::buildBody(const QString &displayName, const std::optional<QDate> &birthDate,
                                              const QString &bodyWeight, const QString &locale, WeightUnit unit)
{
    // The four editable keys are present in every body, with null for an empty field, so that
    // clearing one reaches the server.
    QJsonObject body;
    const QString name = displayName.trimmed();
    body.insert(QStringLiteral("displayName"), name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name));
    body.insert(QStringLiteral("birthDate"), birthDate ? QJsonValue(birthDate->toString(QStringLiteral("yyyy-MM-dd")))
                                                       : QJsonValue(QJsonValue::Null));
    // Text that cannot be read would be sent as null, like an empty field, so validateBodyWeight()
    // has to pass first. `unit` is the one the text is written in.
    const std::optional<double> weight = bodyWeight.trimmed().isEmpty() ? std::nullopt : readWeight(bodyWeight);
    body.insert(QStringLiteral("bodyWeightKg"),
                weight ? QJsonValue(toStored(*weight, shownUnit(unit))) : QJsonValue(QJsonValue::Null));
    const QString tag = locale.trimmed();
    body.insert(QStringLiteral("locale"), tag.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(tag));
    return body;
}

QDate EditProfileScreenState::pickerInitialDate(const std::optional<QDate> &chosen, const QDate &today)
{
    // addYears() stays within the month: 25 years before 29 February 2024 is 28 February 1999.
    return chosen ? *chosen : today.addYears(-25);
}

QVariant EditProfileScreenState::profileVariant() const
{
    return m_profile ? QVariant::fromValue(*m_profile) : QVariant();
}

void EditProfileScreenState::setProfile(const QVariant &profile)
{
    // Only the first profile fills the form through this property. A later one would overwrite
    // what the user has typed.
    if (profile.canConvert<UserProfile>() && !m_profile)
        setProfile(profile.value<UserProfile>());
}

void EditProfileScreenState::setProfile(const UserProfile &profile)
{
    m_profile = profile;
    m_displayName = profile.displayName.value_or(QString());
    // weightUnit() and decimalPoint() work without a scope too, so the fields can be filled before
    // start(), which then brings the weight to the preferred unit and the window's point.
    m_weightShownIn = weightUnit();
    m_weightPointShown = decimalPoint();
    m_bodyWeight.clear();
    if (profile.bodyWeightKg)
        writeBodyWeight(*profile.bodyWeightKg);
    m_locale = profile.locale.value_or(QString());
    // Kept apart from m_locale so that localeTags() can offer the saved tag again after another
    // has been chosen.
    m_loadedLocale = m_locale;
    m_birthDate = profile.birthDate;
    Q_EMIT fieldsChanged();
    Q_EMIT localeChoicesChanged();
}

void EditProfileScreenState::setDisplayName(const QString &text)
{
    if (text == m_displayName)
        return;
    m_displayName = text;
    Q_EMIT fieldsChanged();
}

void EditProfileScreenState::setBodyWeight(const QString &text)
{
    // m_weightTextWritten and m_weightKgWritten stay untouched: typing another text breaks the
    // match between them and the field, typing the old one restores it.
    if (text == m_bodyWeight)
        return;
    m_bodyWeight = text;
    Q_EMIT fieldsChanged();
}

QString EditProfileScreenState::bodyWeightSuffix() const
{
    return shownUnit(weightUnit()).suffix;
}

void EditProfileScreenState::setBodyWeightKg(double kg)
{
    m_weightShownIn = weightUnit();
    m_weightPointShown = decimalPoint();
    writeBodyWeight(kg);
    Q_EMIT fieldsChanged();
}

void EditProfileScreenState::writeBodyWeight(double kg)
{
    // While m_bodyWeight equals a non-empty m_weightTextWritten, m_weightKgWritten is the exact
    // weight behind the shown text; reformatBodyWeight() and runSave() rely on this, so the three
    // are set together.
    m_bodyWeight = formatBodyWeight(kg, m_weightShownIn, m_weightPointShown);
    m_weightTextWritten = m_bodyWeight;
    m_weightKgWritten = kg;
}

WeightUnit EditProfileScreenState::weightUnit() const
{
    if (!scope())
        return m_weightShownIn;
    // While the settings (re)load, the weight stays in the unit it is shown in.
    const auto &settings = scope()->workoutSettingsProvider()->value();
    // Falling back to the default unit during a reload could convert the text and then convert it
    // back.
    return settings.isLoading() ? m_weightShownIn : settings.valueOr(WorkoutSettings{}).weightUnit;
}

QChar EditProfileScreenState::decimalPoint() const
{
    return scope() ? decimalPointFor(scope()->languageController()->language()) : QLatin1Char('.');
}

void EditProfileScreenState::reformatBodyWeight()
{
    const WeightUnit unit = weightUnit();
    const QChar point = decimalPoint();
    if (unit == m_weightShownIn && point == m_weightPointShown)
        return;
    // What cannot be read stays as typed, for the check on save to name.
    std::optional<double> kg;
    // With 80 kg written as "176.4" in lbs, the switch back to kg uses the kept 80; converting the
    // text would give about 80.01. The empty test keeps a form without a weight from matching an
    // empty written text and gaining a number.
    if (!m_bodyWeight.isEmpty() && m_bodyWeight == m_weightTextWritten)
        kg = m_weightKgWritten;
    else if (const std::optional<double> weight = readWeight(m_bodyWeight); weight && !m_bodyWeight.trimmed().isEmpty())
        kg = toStored(*weight, shownUnit(m_weightShownIn));
    // Only now, since typed text above is converted from the old unit; writeBodyWeight() below
    // formats in the new one.
    m_weightShownIn = unit;
    m_weightPointShown = point;
    if (kg)
        writeBodyWeight(*kg);
    Q_EMIT fieldsChanged();
}

namespace {
// The tags the window speaks, each named in its own language.
const std::pair<const char *, const char *> kOfferedLocales[] = {
    {"de", "Deutsch"}, {"en", "English"}, {"fr", "Fran\u00E7ais"}};

QStringList localeTags(const QString &loaded, const QString &current)
{
    // The order is that of the choices: no locale, the offered tags, then the loaded and the
    // current tag where they are not listed yet. Loaded "de-CH" and current "en" give "", "de",
    // "en", "fr", "de-CH".
    QStringList tags{QString()};
    for (const auto &[tag, name] : kOfferedLocales)
        tags << QString::fromLatin1(tag);
    for (const QString &kept : {loaded, current})
        if (!tags.contains(kept))
            tags << kept;
    return tags;
}
} // namespace

void EditProfileScreenState::setLocale(const QString &text)
{
    if (text == m_locale)
        return;
    // Compared before m_locale changes. With "de-CH" loaded, going from "en" to "fr" leaves the
    // list alone, while going to "it" adds an entry.
    const bool listChanges = localeTags(m_loadedLocale, m_locale) != localeTags(m_loadedLocale, text);
    m_locale = text;
    Q_EMIT fieldsChanged();
    if (listChanges)
        Q_EMIT localeChoicesChanged();
}

QVariantList EditProfileScreenState::localeChoices() const
{
    QVariantList out;
    for (const QString &tag : localeTags(m_loadedLocale, m_locale)) {
        QString name = tag.isEmpty() ? QStringLiteral("\u2014") : tag;
        for (const auto &[offered, own] : kOfferedLocales)
            if (tag == QLatin1String(offered))
                name = QString::fromUtf8(own);
        out << QVariantMap{{QStringLiteral("tag"), tag}, {QStringLiteral("name"), name}};
    }
    return out;
}

int EditProfileScreenState::localeIndex() const
{
    // The current tag is always in the list, so this is never -1. The index fits localeChoices()
    // and chooseLocale() because all three build the list with localeTags().
    return int(localeTags(m_loadedLocale, m_locale).indexOf(m_locale));
}

void EditProfileScreenState::chooseLocale(int index)
{
    const QStringList tags = localeTags(m_loadedLocale, m_locale);
    if (index >= 0 && index < tags.size())
        setLocale(tags.at(index));
}

void EditProfileScreenState::setBirthDate(std::optional<QDate> date)
{
    m_birthDate = date;
    Q_EMIT fieldsChanged();
}

QString EditProfileScreenState::shownErrorText() const
{
    // m_errorText only decides whether there is an error to show; the wording is built from
    // m_saveFailure at each read, so its translated lead follows the language.
    return m_errorText.isEmpty()
               ? QString()
               : QCoreApplication::translate("EditProfileScreen", "Saving failed: %1").arg(shownMessage(m_saveFailure));
}

QString EditProfileScreenState::birthDateText() const
{
    if (!m_birthDate)
        return QStringLiteral("—");
    return formatLongDate(*m_birthDate,
                          m_container ? m_container->languageController()->language() : QStringLiteral("de"));
}

void EditProfileScreenState::pickBirthDate()
{
    if (m_saving || !scope())
        return;
    const QDate today = QDate::currentDate();
    DialogRequest request;
    request.kind = QStringLiteral("birth_date_picker");
    request.data = {{QStringLiteral("view"), kPickerView},
                    {QStringLiteral("first"), firstPickableDate().toString(Qt::ISODate)},
                    {QStringLiteral("last"), today.toString(Qt::ISODate)},
                    {QStringLiteral("initial"), pickerInitialDate(m_birthDate, today).toString(Qt::ISODate)}};
    // The dropped task does not stop the coroutine; it waits for the dialog and reaches this page
    // through a QPointer.
    auto task = pickDate(QPointer<EditProfileScreenState>(this), scope()->dialogHost()->show(std::move(request)));
    Q_UNUSED(task)
}

void EditProfileScreenState::clearBirthDate()
{
    if (!m_saving)
        setBirthDate(std::nullopt);
}

bool EditProfileScreenState::validate()
{
    // Both checks run before the result is formed, so both fields show their errors at once. The
    // weight is judged in the unit its text is written in, which can differ from weightUnit()
    // until reformatBodyWeight() has run.
    m_displayNameError = validateDisplayName(m_displayName);
    m_bodyWeightError = validateBodyWeight(m_bodyWeight, m_weightShownIn, m_weightPointShown);
    Q_EMIT validationChanged();
    return m_displayNameError.isEmpty() && m_bodyWeightError.isEmpty();
}

void EditProfileScreenState::save()
{
    auto task = runSave();
    Q_UNUSED(task)
}

QCoro::Task<void> EditProfileScreenState::runSave()
{
    // validate() stands last, so a call during a running save or without a scope leaves the shown
    // errors alone.
    if (m_saving || !scope() || !validate())
        co_return;
    // The page and the scope can both go during the request, so after the co_await each is tested
    // through its QPointer before use.
    QPointer self(this);
    QPointer<AppScope> container = scope();
    // Raised before the request: until it drops, a further save, picking or clearing the date and
    // cancel() do nothing. The body is built before the wait too, so it holds the fields as they
    // were checked.
    m_saving = true;
    m_errorText.clear();
    Q_EMIT savingChanged();
    QJsonObject body = buildBody(m_displayName, m_birthDate, m_bodyWeight, m_locale, m_weightShownIn);
    // The text matches what writeBodyWeight() wrote, so the kept kg are sent: 80 rather than about
    // 80.01 read back from "176.4". In kg the text's own number is sent.
    if (m_weightShownIn != WeightUnit::kg && !m_bodyWeight.isEmpty() && m_bodyWeight == m_weightTextWritten)
        body.insert(QStringLiteral("bodyWeightKg"), m_weightKgWritten);
    QString failure;
    try {
        co_await container->apiClientProvider()->put(QStringLiteral("/api/auth/me"), body);
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (failure.isEmpty()) {
        // The profile screen below loads the saved profile; the flag stays up until the page goes.
        if (container)
            invalidateUserProfileProvider(container);
        if (self)
            close();
        co_return;
    }
    qCInfo(lcEditProfile).noquote() << "Profile not saved:" << failure;
    if (!self)
        co_return;
    m_saving = false;
    // m_errorText is the text runSaveAction() answers with; the bare failure is kept for
    // shownErrorText(), which adds a translated lead of its own.
    m_errorText = QStringLiteral("Speichern fehlgeschlagen: ") + failure;
    m_saveFailure = failure;
    Q_EMIT savingChanged();
}

void EditProfileScreenState::cancel()
{
    if (!m_saving)
        close();
}

void EditProfileScreenState::close()
{
    if (!scope())
        return;
    Navigator *navigator = scope()->navigator();
    // pop() takes the top page, so it is called only when that is this one. The first test keeps
    // last() off an empty list.
    if (navigator->hasPushedPages() && navigator->pushedPages().last().state == this)
        navigator->pop();
}

const QList<McpAction> &EditProfileScreenState::actions() const
{
    static const QList<McpAction> none;
    return m_editActions ? m_editActions->actions() : none;
}

void EditProfileScreenState::start()
{
    m_container = scope();
    // A new language or theme rebuilds what depends on them: report the sub-route again.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &EditProfileScreenState::scheduleSubRouteReport);
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &EditProfileScreenState::fieldsChanged);
    // The weight follows the window's decimal point and the preferred unit, from the start on.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &EditProfileScreenState::reformatBodyWeight);
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &EditProfileScreenState::reformatBodyWeight);
    // setProfile() may have written the weight with the fallback unit and "."; no signal need come
    // to correct that.
    reformatBodyWeight();
    connect(scope()->themeProvider(), &ThemeNotifier::valueChanged, this, [this] { scheduleSubRouteReport(); });
    m_editActions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_editActions->setActions(buildActions());
    scheduleSubRouteReport();
    // The birth date was shown before the window's language was known here.
    Q_EMIT fieldsChanged();
}

void EditProfileScreenState::scheduleSubRouteReport()
{
    if (m_reportQueued)
        return;
    // Gathers several changes in one turn of the event loop into one report, for instance a
    // language and a theme change together. A queued call to an object that has been destroyed is
    // dropped.
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &EditProfileScreenState::reportSubRoute, Qt::QueuedConnection);
}

void EditProfileScreenState::reportSubRoute()
{
    // Lowered before the report, so that a change made during it queues another.
    m_reportQueued = false;
    showSubRoute(m_container, QStringLiteral("Edit Profile"));
}

QList<McpAction> EditProfileScreenState::buildActions()
{
    // Each handler captures this weak pointer and not `this`, so one called after the page is gone
    // finds it null instead of dangling.
    QPointer<EditProfileScreenState> self(this);

    McpAction name;
    name.id = QStringLiteral("edit_profile.set_display_name");
    name.description = QStringLiteral("Set the display name field. Pass empty string to clear.");
    name.paramsSchema["name"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("New display name (max 100 chars). Pass \"\" to clear."));
    name.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Set display name"));
    name.handler = withParamChecks(
        name.paramsSchema,
        {requiredParam("name", QStringLiteral("edit_profile.set_display_name requires a \"name\" string."))},
        [self](McpJson params) { return runSetDisplayName(self, std::move(params)); });

    McpAction birth;
    birth.id = QStringLiteral("edit_profile.set_birth_date");
    birth.description =
        QStringLiteral("Set the birth date. Pass an ISO date string (yyyy-MM-dd) or \"clear\" to remove.");
    birth.paramsSchema["date"] = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("ISO date string (yyyy-MM-dd) or \"clear\" to remove."));
    birth.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Set birth date"));
    birth.handler = withParamChecks(
        birth.paramsSchema,
        {requiredParam("date", QStringLiteral("edit_profile.set_birth_date requires a \"date\" string."))},
        [self](McpJson params) { return runSetBirthDate(self, std::move(params)); });

    McpAction weight;
    weight.id = QStringLiteral("edit_profile.set_body_weight");
    weight.description = QStringLiteral("Set the body weight in kg. Pass \"clear\" to remove.");
    weight.paramsSchema["weight"] =
        McpAction::param(QStringLiteral("string"), true,
                         QStringLiteral("Weight in kg as number string (20–400), or \"clear\" to remove."));
    weight.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Set body weight"));
    // No withParamChecks() here: the schema asks for a string, but runSetBodyWeight() takes JSON
    // numbers as well and does its own checks.
    weight.handler = [self](McpJson params) { return runSetBodyWeight(self, std::move(params)); };

    McpAction locale;
    locale.id = QStringLiteral("edit_profile.set_locale");
    locale.description =
        QStringLiteral("Set the locale (BCP 47 tag, e.g. \"de-CH\", \"en-US\"). Pass empty string to clear.");
    locale.paramsSchema["locale"] =
        McpAction::param(QStringLiteral("string"), true, QStringLiteral("BCP 47 locale tag or \"\" to clear."));
    locale.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Set locale"));
    locale.handler = withParamChecks(
        locale.paramsSchema,
        {requiredParam("locale", QStringLiteral("edit_profile.set_locale requires a \"locale\" string."))},
        [self](McpJson params) { return runSetLocale(self, std::move(params)); });

    McpAction save;
    save.id = QStringLiteral("edit_profile.save");
    save.description = QStringLiteral("Validate the form and save the profile to the server. Closes the form on "
                                      "success. Returns an error message on failure.");
    save.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Save profile"));
    save.handler = [self](McpJson params) { return runSaveAction(self, std::move(params)); };

    McpAction cancel;
    cancel.id = QStringLiteral("edit_profile.cancel");
    cancel.description = QStringLiteral("Close the edit form without saving.");
    cancel.label = label(QT_TRANSLATE_NOOP("EditProfileScreen", "Cancel edit"));
    cancel.handler = [self](McpJson params) { return runCancel(self, std::move(params)); };

    return {name, birth, weight, locale, save, cancel};
}

} // namespace liftora
