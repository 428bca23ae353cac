#include "exercises_screen_state.h"

#include "exercise_form_state.h"
#include "catalogue/name_lookup.h"

#include "core/common/exception.h"
#include "core/database/database.h"
#include "core/design/app_theme.h"
#include "core/database/operations.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/navigation/routes.h"
#include "catalogue/exercise_filter.h"
#include "library_adding.h"

#include <QColor>
#include <QPointer>
#include <QUrl>

namespace liftora {

namespace {

// The "name" parameter of an action, checked first: text that is not blank.
std::pair<std::string, McpParamCheck> nameCheck(const char *actionId)
{
    return nonBlankParam(
        "name", QStringLiteral("%1 requires a non-empty \"name\" string parameter.").arg(QLatin1String(actionId)));
}

QString givenName(const McpJson &params)
{
    return QString::fromStdString(params.at("name").get<std::string>());
}

QCoro::Task<db::Exercise> findExercise(db::AppDatabase *db, QString name)
{
    const QList<db::Exercise> all = co_await db->getAllExercises();
    const std::optional<db::Exercise> match = findByName(all, name);
    if (!match)
        throw Exception(
            QStringLiteral("No exercise named \"%1\". Available: %2.").arg(name, availableNames(all, name)));
    co_return *match;
}

McpJson exerciseResult(const db::Exercise &exercise)
{
    McpJson result = McpJson::object();
    result["exercise_id"] = exercise.id.toStdString();
    result["name"] = exercise.name.toStdString();
    return result;
}

QCoro::Task<McpJson> runCreate(QPointer<ExercisesScreenState> screen)
{
    if (screen)
        screen->openExerciseFormFor(std::nullopt);
    co_return McpJson();
}

QCoro::Task<McpJson> runEditByName(QPointer<ExercisesScreenState> screen, db::AppDatabase *db, McpJson params)
{
    const QString name = givenName(params);
    const db::Exercise exercise = co_await findExercise(db, name);
    if (!screen)
        co_return McpJson();
    screen->openExerciseFormFor(exercise);
    co_return exerciseResult(exercise);
}

QCoro::Task<McpJson> runDeleteByName(db::AppDatabase *db, McpJson params)
{
    const QString name = givenName(params);
    const db::Exercise exercise = co_await findExercise(db, name);
    co_await db->softDeleteExercise(exercise.id);
    co_return exerciseResult(exercise);
}

QCoro::Task<void> askAndDelete(QPointer<ExercisesScreenState> screen, db::Exercise exercise)
{
    AppScope *scope = screen->scope();
    const AppLocalizations l10n = scope->languageController()->localizations();
    DialogRequest request;
    request.title = l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Delete"));
    // Named, so a slip of the pointer onto the neighbouring card shows before anything goes.
    request.message =
        l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Really delete the exercise \"%1\"?"))
            .arg(exercise.name);
    request.cancelLabel = l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Cancel"));
    request.confirmLabel = request.title;
    request.destructive = true;
    db::AppDatabase *db = scope->databaseProvider();
    if (!co_await scope->dialogHost()->confirm(request))
        co_return;
    // The dialog closes at once; the card goes when the list delivers again.
    db->softDeleteExercise(exercise.id);
}

} // namespace

ExercisesScreenState::ExercisesScreenState(QObject *parent) : ScreenState(parent) {}

ExercisesScreenState::~ExercisesScreenState() = default;

QUrl ExercisesScreenState::formView()
{
    return routes::view(QStringLiteral("exercise_form"));
}

void ExercisesScreenState::start()
{
    auto *language = scope()->languageController();
    m_model.setLocalizations(language->localizations());
    connect(language, &LanguageController::languageChanged, this,
            [this, language] { m_model.setLocalizations(language->localizations()); });

    m_watch = scope()->databaseProvider()->watchAllExercises();
    connect(m_watch.get(), &db::WatchBase::updated, this, [this] {
        applyFilter();
        Q_EMIT statusChanged();
    });
    m_tags = scope()->databaseProvider()->watch<TagData>(
        db::tableBit<db::ExerciseTag>() | db::tableBit<db::ExerciseTagAssignment>(), [](db::Connection &c) {
            return TagData{db::ops::allTags(c), c.select<db::ExerciseTagAssignment>("")};
        });
    connect(m_tags.get(), &db::WatchBase::updated, this, [this] {
        // A deleted tag no longer filters.
        QStringList kept;
        for (const db::ExerciseTag &tag : m_tags->value().tags)
            if (m_selectedTags.contains(tag.id))
                kept << tag.id;
        m_selectedTags = kept;
        applyFilter();
    });
    connect(m_watch.get(), &db::WatchBase::failed, this, &ExercisesScreenState::statusChanged);

    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    QList<McpAction> actions = buildActions();
    actions << library::libraryActions(scope());
    m_actions->setActions(actions);
}

void ExercisesScreenState::applyFilter()
{
    // Before the first exercise result nothing is applied or announced. That result calls this
    // method again, which also covers tags that arrived earlier.
    if (!m_watch || !m_watch->hasValue())
        return;
    if (m_search.trimmed().isEmpty() && m_selectedTags.isEmpty()) {
        m_model.apply(m_watch->value());
    } else {
        // Tags may arrive after the exercises; until then the filter works with an empty map.
        const auto tagIds = m_tags && m_tags->hasValue() ? workout::tagIdsByExercise(m_tags->value().assignments)
                                                         : QHash<QString, QSet<QString>>();
        m_model.apply(workout::filterExercises(m_watch->value(), tagIds, m_search, m_selectedTags));
    }
    // Must follow apply(), because noMatch() looks at the rows the model holds now.
    Q_EMIT filterChanged();
}

void ExercisesScreenState::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    applyFilter();
    // Before the first result applyFilter() returns without a signal, and the new text has to be
    // announced even then.
    Q_EMIT filterChanged();
}

void ExercisesScreenState::toggleTag(const QString &tagId)
{
    // removeOne() tells whether the id was there, so one call both tests and unselects; an id it
    // does not find gets selected.
    if (!m_selectedTags.removeOne(tagId))
        m_selectedTags.append(tagId);
    applyFilter();
    Q_EMIT filterChanged();
}

QVariantList ExercisesScreenState::tags() const
{
    QVariantList out;
    if (!m_tags || !m_tags->hasValue())
        return out;
    for (const db::ExerciseTag &tag : m_tags->value().tags)
        out << QVariantMap{{QStringLiteral("id"), tag.id},
                           {QStringLiteral("name"), tag.name},
                           {QStringLiteral("color"), QColor::fromRgba(QRgb(tag.color.value_or(AppColors::brand)))},
                           {QStringLiteral("selected"), m_selectedTags.contains(tag.id)}};
    return out;
}

// Separates a filter that hides everything from a list that has nothing to hide: with 5 exercises
// and a search matching none this is true, with 0 exercises it is false.
bool ExercisesScreenState::noMatch() const
{
    return m_watch && m_watch->hasValue() && !m_watch->value().isEmpty() && m_model.rows().isEmpty();
}

QString ExercisesScreenState::status() const
{
    // Tested first, so an error wins over a result the watch may still hold from before.
    if (m_watch && !m_watch->errorText().isEmpty())
        return QStringLiteral("error");
    if (!m_watch || !m_watch->hasValue())
        return QStringLiteral("loading");
    // Filtered to nothing, the list (with its search above) stays; "empty" means no exercise at all.
    return m_watch->value().isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QString ExercisesScreenState::errorText() const
{
    return m_watch ? m_watch->errorText() : QString();
}

const QList<McpAction> &ExercisesScreenState::actions() const
{
    // The method returns a reference, so it needs a list that outlives the call even before
    // start() has built the actions.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

void ExercisesScreenState::openExerciseForm(int row)
{
    // Rows outside the shown list open the form for a new exercise: with 3 rows, 0 to 2 edit and
    // both -1 and 3 create.
    if (row >= 0 && row < m_model.rows().size())
        openExerciseFormFor(m_model.rows().at(row));
    else
        openExerciseFormFor(std::nullopt);
}

void ExercisesScreenState::openExerciseFormFor(const std::optional<db::Exercise> &exercise)
{
    if (!scope())
        return;
    QVariantMap properties;
    if (exercise)
        properties.insert(QStringLiteral("exercise"), QVariant::fromValue(*exercise));
    scope()->navigator()->push(QStringLiteral("exercise_form"), formView(), properties);
}

void ExercisesScreenState::openLibrary()
{
    if (scope())
        scope()->navigator()->pushRoute(QStringLiteral("exercise_library"));
}

void ExercisesScreenState::confirmDelete(int row)
{
    // Unlike openExerciseForm(), a row outside the list does nothing here, as there is nothing to
    // ask about.
    if (!scope() || row < 0 || row >= m_model.rows().size())
        return;
    // The returned task is dropped on purpose: a QCoro coroutine runs on to its end without an
    // owner, so the call returns while the dialog is open.
    askAndDelete(QPointer<ExercisesScreenState>(this), m_model.rows().at(row));
}

QList<McpAction> ExercisesScreenState::buildActions()
{
    QPointer<ExercisesScreenState> self(this);
    db::AppDatabase *db = scope()->databaseProvider();
    const McpJson nameSchema = McpAction::param(
        QStringLiteral("string"), true, QStringLiteral("Name of an existing exercise. Matched case-insensitively."));

    McpAction create;
    create.id = QStringLiteral("exercises.create");
    create.description =
        QStringLiteral("Open the exercise form to create a new exercise. The form auto-creates a draft exercise on "
                       "mount, so subsequent `exercise_form.*` actions can target it immediately. Returns nothing of "
                       "interest; use `get_app_state` afterwards to confirm the route changed to \"exercise_form\".");
    create.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Create new exercise"));
    };
    create.handler = [self](McpJson) { return runCreate(self); };

    McpAction edit;
    edit.id = QStringLiteral("exercises.edit_by_name");
    edit.description =
        QStringLiteral("Open the exercise form for an existing exercise, looked up by case-insensitive name match. "
                       "Requires a \"name\" string parameter. Throws when no exercise matches.");
    edit.paramsSchema["name"] = nameSchema;
    edit.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Edit exercise"));
    };
    edit.handler = withParamChecks(edit.paramsSchema, {nameCheck("exercises.edit_by_name")},
                                   [self, db](McpJson params) { return runEditByName(self, db, std::move(params)); });

    McpAction remove;
    remove.id = QStringLiteral("exercises.delete_by_name");
    remove.description =
        QStringLiteral("Soft-delete an exercise by case-insensitive name match. Requires a \"name\" string parameter. "
                       "The deletion is reversible through the normal sync layer until next compaction.");
    remove.paramsSchema["name"] = nameSchema;
    remove.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.translate("ExercisesScreen", QT_TRANSLATE_NOOP("ExercisesScreen", "Delete exercise"));
    };
    remove.handler = withParamChecks(remove.paramsSchema, {nameCheck("exercises.delete_by_name")},
                                     [db](McpJson params) { return runDeleteByName(db, std::move(params)); });

    return {create, edit, remove};
}

} // namespace liftora
