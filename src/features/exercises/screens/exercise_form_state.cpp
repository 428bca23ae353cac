/*
 * Keeps the state of the screen that edits or creates an exercise, and runs its store work in
 * coroutines. An existing exercise must be handed over before the form has its scope; otherwise
 * start() inserts a row under a default name and the form edits that. Name, type, load unit, photo
 * and tags stay in memory until saveExercise() writes them on leaving, while sets go to the store
 * at once. The coroutines hold the form through a QPointer and test it again after waiting before
 * they touch it. A settled draft tells the destructor that there is nothing left to remove.
 */
#include "exercise_form_state.h"
#include "core/navigation/navigator.h"

#include "core/common/exception.h"
#include "core/constants/tag_color.h"
#include "core/database/active_phase.h"
#include "core/database/database.h"
#include "core/design/app_theme.h"
#include "core/database/errors.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/services/photo_service.h"
#include "core/widgets/sets_editor_logic.h"
#include "core/navigation/routes.h"

#include <QColor>
#include <QLoggingCategory>
#include <QPointer>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcForm, "liftora.exercises")

QColor colorOr(std::optional<qint64> stored, QRgb fallback)
{
    // An absent value, or one that matches no tag colour, gives the fallback.
    const std::optional<TagColor> tagColor = tagColorFromValue(stored);
    return tagColor ? color(*tagColor) : QColor::fromRgba(fallback);
}

// Before the form has a scope there is no language controller to ask, so names and messages come
// out in English. start() calls retranslate() to correct them.
AppLocalizations localizationsOf(const ExerciseFormState *form)
{
    return form->scope() ? form->scope()->languageController()->localizations()
                         : AppLocalizations(AppLocalizations::Language::En);
}

// The form is read only before the first wait. After that only the database is used, so the set is
// still added when the form closes in the meantime.
QCoro::Task<void> runAddSet(QPointer<ExerciseFormState> form, QString setType)
{
    const QString exerciseId = form->exerciseId();
    const QString phaseId = form->selectedPhaseId();
    if (exerciseId.isEmpty() || phaseId.isEmpty())
        co_return;
    db::AppDatabase *db = form->scope()->databaseProvider();
    try {
        // Finding or creating the configuration, reading its sets and inserting are one store
        // request: two quick clicks give one configuration and consecutive numbers, and the new
        // set copies the last one of its type as it is then.
        QCoro::Task<db::AddedSet> adding =
            db->appendPhaseSet(exerciseId, phaseId, [setType](const QList<db::ExercisePhaseSet> &sets) {
                // The set type is captured by value, so the callback does not depend on the form
                // or on this coroutine's arguments.
                return sets_editor::newSetLike(sets, QString(), setType);
            });
        co_await std::move(adding);
    } catch (const std::exception &e) {
        // The callers do not wait for the result, so a failure ends here in the log.
        qCWarning(lcForm) << "Set not added:" << e.what();
    }
}

// Copies no rows: it only remembers which configuration to copy from. A later paste therefore
// takes the sets that configuration holds at that moment, including changes made after the copy.
QCoro::Task<void> runCopySets(QPointer<ExerciseFormState> form)
{
    const QString exerciseId = form->exerciseId();
    const QString phaseId = form->selectedPhaseId();
    if (exerciseId.isEmpty() || phaseId.isEmpty())
        co_return;
    db::AppDatabase *db = form->scope()->databaseProvider();
    const std::optional<db::ExercisePhaseConfig> config = co_await db->getPhaseConfig(exerciseId, phaseId);
    // A phase without a configuration has nothing to copy. It is looked up and not created, and
    // the earlier clipboard stays.
    if (!config)
        co_return;
    const QList<db::ExercisePhaseSet> sets = co_await db->getSetsForPhaseConfig(config->id);
    // The form may have gone during either lookup, and both the clipboard and the notice need it.
    if (sets.isEmpty() || !form)
        co_return;
    form->setClipboard(config->id, phaseId);
    form->scope()->noticeHost()->success(
        localizationsOf(form).translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Sets copied")));
}

// The exercise, phase and copied configuration are read once, before the first wait. Choosing
// another phase or copying again while the question is open does not redirect this paste.
QCoro::Task<void> runPasteSets(QPointer<ExerciseFormState> form)
{
    const QString exerciseId = form->exerciseId();
    const QString phaseId = form->selectedPhaseId();
    const QString copiedConfigId = form->copiedConfigId();
    if (exerciseId.isEmpty() || phaseId.isEmpty() || copiedConfigId.isEmpty())
        co_return;
    AppScope *scope = form->scope();
    db::AppDatabase *db = scope->databaseProvider();
    const std::optional<db::ExercisePhaseConfig> target = co_await getOrCreatePhaseConfig(db, exerciseId, phaseId);
    // Source and target are the same configuration, so there is nothing to replace.
    if (!target || target->id == copiedConfigId)
        co_return;
    // Only a target that already has sets leads to a question; an empty one is filled straight
    // away.
    const QList<db::ExercisePhaseSet> existing = co_await db->getSetsForPhaseConfig(target->id);
    if (!existing.isEmpty()) {
        if (!form)
            co_return;
        const AppLocalizations l10n = localizationsOf(form);
        DialogRequest request;
        request.title = l10n.translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Confirm"));
        request.message = l10n.translate("ExerciseForm",
                                         QT_TRANSLATE_NOOP("ExerciseForm", "Replace existing sets with copied sets?"));
        request.cancelLabel = l10n.translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Cancel"));
        request.confirmLabel = request.title;
        if (!co_await scope->dialogHost()->confirm(request))
            co_return;
    }
    // Works on the two configuration ids alone, so it needs nothing from the form; only the notice
    // afterwards does.
    co_await db->replaceSetsFromPhaseConfig(copiedConfigId, target->id);
    if (form)
        scope->noticeHost()->success(
            localizationsOf(form).translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Sets pasted")));
}

QCoro::Task<void> runSelectPhoto(QPointer<ExerciseFormState> form)
{
    PhotoService *photos = form->scope()->photoServiceProvider();
    try {
        // No path means that no photo was picked, and the current one is kept. A picked path only
        // changes the form; the row gets it on saving.
        const std::optional<QString> path = co_await photos->pickPhoto();
        if (path && form)
            form->setImagePath(*path);
    } catch (const Exception &e) {
        // The photo stays as it was.
        qCWarning(lcForm) << "Photo not taken:" << e.message();
    }
}

QCoro::Task<void> closeAfterSave(QPointer<ExerciseFormState> form)
{
    // When the save fails the form stays open with its edits; the name field says why.
    QCoro::Task<bool> saving = FormDraft::succeeded(form->saveOnExit());
    if (co_await std::move(saving) && form)
        form->close();
}

} // namespace

// ---- background work applied only while the form is shown ----

QCoro::Task<void> createNewExercise(QPointer<ExerciseFormState> form)
{
    // The same default name goes into the draft and into the row, so the form and the store agree
    // from the start.
    const QString defaultName =
        localizationsOf(form).translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "New"));
    // Named before the row exists, so a name given while it is created (an assistant's action
    // right after the form opens) is not overwritten when the row arrives.
    form->m_draft.startNew(defaultName);
    // Guarded like the form, because the database may also be gone by the time the row has been
    // inserted.
    QPointer<db::AppDatabase> db = form->scope()->databaseProvider();
    try {
        db::ExercisesCompanion record;
        record.name = defaultName;
        const QString id = co_await db->insertExercise(record);
        // The id is given to the form only after the phase configurations exist. Until then
        // exerciseId() is empty, and the set actions, saving and discarding all do nothing.
        co_await db->createPhaseConfigsForExercise(id);
        if (form) {
            form->applyExerciseId(id);
        } else if (db) {
            // Left before the row existed, so nothing about it was changed: it goes again.
            QCoro::Task<bool> discarding = db->discardDraftExercise(id, false);
            co_await std::move(discarding);
        }
    } catch (const std::exception &e) {
        // Without the row the sets section never shows and leaving writes nothing.
        qCWarning(lcForm) << "New exercise not created:" << e.what();
        // Lets firstLoadDone() answer true; the id will stay empty, so waiting for it would not
        // end.
        if (form)
            form->m_createFailed = true;
    }
}

// Removes a new exercise that was left untouched, after its form has gone.
static QCoro::Task<void> discardDraft(QPointer<db::AppDatabase> db, QString id)
{
    // Started from the destructor, so it works only with its own copies of the database pointer
    // and the id. Nobody waits for it, and errors are logged here.
    try {
        QCoro::Task<bool> discarding = db->discardDraftExercise(id, false);
        co_await std::move(discarding);
    } catch (const std::exception &e) {
        qCWarning(lcForm) << "Untouched new exercise not removed:" << e.what();
    }
}

// Does nothing and gives false when the form is gone, has not started, is already discarding or
// may not be discarded. Otherwise the result is the store's answer on whether the exercise was
// removed. A store error is logged and thrown on, and the form stays open.
QCoro::Task<bool> discardNewExercise(QPointer<ExerciseFormState> form)
{
    if (!form || !form->scope() || form->m_discarding || !form->discardable())
        co_return false;
    // Set before the first wait, so a second call that arrives while the store is working returns
    // at once.
    form->m_discarding = true;
    const QString id = form->exerciseId();
    AppScope *scope = form->scope();
    QPointer<db::AppDatabase> db = scope->databaseProvider();
    bool removed = false;
    try {
        // An explicit discard passes true, because the sets go with the exercise. The paths for
        // untouched drafts pass false, which keeps an exercise that has sets.
        QCoro::Task<bool> discarding = db->discardDraftExercise(id, true);
        removed = co_await std::move(discarding);
    } catch (const std::exception &e) {
        qCWarning(lcForm) << "New exercise not discarded:" << e.what();
        // Cleared so that the discard can be tried again.
        if (form)
            form->m_discarding = false;
        throw;
    }
    if (!form)
        co_return removed;
    // Settled: closing must not try to remove or save it again.
    form->m_draft.settle();
    form->m_discarding = false;
    scope->noticeHost()->success(
        localizationsOf(form).translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "New exercise discarded")));
    form->close();
    co_return removed;
}

namespace {
// Back or Escape on a new exercise without a name: it cannot be saved, so the way out is to
// discard it, after asking, since its sets go too.
QCoro::Task<void> askAndDiscard(QPointer<ExerciseFormState> form)
{
    // Reached from requestClose() only. Cancelling leaves the form open with its edits.
    AppScope *scope = form->scope();
    const AppLocalizations l10n = localizationsOf(form);
    DialogRequest request;
    request.title = l10n.translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Discard the new exercise?"));
    request.message = l10n.translate(
        "ExerciseForm",
        QT_TRANSLATE_NOOP("ExerciseForm", "Without a name it cannot be saved. Its sets are removed too."));
    request.cancelLabel = l10n.translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Cancel"));
    request.confirmLabel = l10n.translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Discard"));
    request.destructive = true;
    if (!co_await scope->dialogHost()->confirm(request) || !form)
        co_return;
    try {
        // The conditions are tested again inside. If the exercise was given a name while the
        // question was open, it is no longer discardable and nothing is removed.
        co_await discardNewExercise(form);
    } catch (const std::exception &) {
        // Logged; the form stays open.
    }
}
} // namespace

// Called from start() for an existing exercise only. A new one begins with no tags, which
// isUntouchedDraft() relies on.
QCoro::Task<void> loadTags(QPointer<ExerciseFormState> form, QString exerciseId)
{
    db::AppDatabase *db = form->scope()->databaseProvider();
    try {
        const QList<db::ExerciseTag> tags = co_await db->getTagsForExercise(exerciseId);
        if (!form)
            co_return;
        QStringList ids;
        for (const db::ExerciseTag &tag : tags)
            ids << tag.id;
        // The whole list is put in place before the single signal, so listeners do not see a
        // half-filled selection.
        form->m_selectedTagIds = ids;
        Q_EMIT form->tagsChanged();
    } catch (const std::exception &e) {
        qCWarning(lcForm) << "Tags of the exercise not loaded:" << e.what();
    }
}

// Writes the form to the store and reports failure by throwing, which is what keeps the form open
// in closeAfterSave(). An empty id means the row was never created, so it returns normally and the
// form can close.
QCoro::Task<void> saveExercise(QPointer<ExerciseFormState> form)
{
    const QString id = form->exerciseId();
    if (id.isEmpty())
        co_return;
    db::AppDatabase *db = form->scope()->databaseProvider();
    if (form->isUntouchedDraft()) {
        // A new exercise left without any change is not kept (it may already have been pushed,
        // so it is soft-deleted and the deletion travels too). With sets it is kept and saved.
        const bool discarded = co_await db->discardDraftExercise(id, false);
        // False means that the store kept the exercise, as it does when there are sets. The code
        // then goes on to an ordinary save, which still needs the form's values.
        if (discarded) {
            if (form)
                form->m_draft.settle();
            co_return;
        }
        if (!form)
            co_return;
    }
    // Everything the save needs is copied out of the form before the update is awaited, so the
    // write can finish after the form has gone.
    db::ExercisesCompanion record;
    record.id = id;
    record.name = form->m_draft.storedName();
    const std::optional<QString> description = form->m_draft.storedDescription();
    // A missing description is written as an explicit null, as is an empty photo path further
    // down, so a value the user cleared does not linger in the row.
    record.description = description ? db::Value<QString>(*description) : db::Value<QString>::null();
    record.type = form->typeCode();
    record.intensityUnit = form->loadUnitCode();
    record.imagePath = form->imagePath().isEmpty() ? db::Value<QString>::null() : db::Value<QString>(form->imagePath());
    record.isImageSynced = false;
    // Read together with the other fields, because the tags are written in a second step when the
    // form may no longer exist.
    const QStringList tagIds = form->selectedTagIds();
    bool found = false;
    try {
        found = co_await db->updateExercise(record);
    } catch (const db::InvalidDataException &e) {
        // Passes on the name that was refused and the store's reason, so the name field can show
        // the error. The exception is then thrown on so that the form does not close.
        if (form)
            form->m_draft.refuseName(
                form->name(), e.reasonFor(QStringLiteral("name")),
                localizationsOf(form).translate("ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "Name is required")));
        throw;
    }
    if (!found) {
        // Deleted meanwhile (on this device or by a pull): the save writes nothing, so the
        // exercise stays deleted, and the form closes saying why.
        if (form) {
            // Settled before closing, so the destructor does not try to remove the exercise.
            form->m_draft.settle();
            form->scope()->noticeHost()->warning(localizationsOf(form).translate(
                "ExerciseForm", QT_TRANSLATE_NOOP("ExerciseForm", "This exercise was deleted elsewhere")));
            form->close();
        }
        // Thrown even though the form has closed, so that whoever awaits the save does not take it
        // for a success.
        throw Exception(QStringLiteral("The exercise was deleted elsewhere; nothing was saved."));
    }
    if (form) {
        form->m_draft.settle();
        form->m_draft.setNameError({});
    }
    // Comes after the row is known to exist, and uses the copied ids whether or not the form is
    // still there.
    co_await db->setTagsForExercise(id, tagIds);
}

// The result is optional, but here it holds a configuration whenever the call returns; a store
// error reaches the caller as an exception.
QCoro::Task<std::optional<db::ExercisePhaseConfig>> getOrCreatePhaseConfig(db::AppDatabase *db, QString exerciseId,
                                                                           QString phaseId)
{
    // One store request: a lookup and an insert issued separately let two quick callers both
    // insert, after which every set action on the pair fails.
    QCoro::Task<db::ExercisePhaseConfig> finding = db->getOrCreatePhaseConfig(exerciseId, phaseId);
    co_return co_await std::move(finding);
}

// ---- the state ----

ExerciseFormState::ExerciseFormState(QObject *parent) : ScreenState(parent), SubRoutePage("exercise_form")
{
    // The draft's signals are passed on as the form's own, and the loop below turns each editable
    // property's signal into draftChanged. Typing a name thus runs from the draft's nameChanged to
    // the form's nameChanged to draftChanged. A changed name error does not count as a change of
    // the draft.
    connect(&m_draft, &FormDraft::nameChanged, this, &ExerciseFormState::nameChanged);
    connect(&m_draft, &FormDraft::descriptionChanged, this, &ExerciseFormState::descriptionChanged);
    connect(&m_draft, &FormDraft::nameErrorChanged, this, &ExerciseFormState::nameErrorChanged);
    for (auto changed :
         {&ExerciseFormState::nameChanged, &ExerciseFormState::descriptionChanged, &ExerciseFormState::typeChanged,
          &ExerciseFormState::loadUnitChanged, &ExerciseFormState::tagsChanged, &ExerciseFormState::imagePathChanged,
          &ExerciseFormState::exerciseIdChanged})
        connect(this, changed, this, &ExerciseFormState::draftChanged);
}

ExerciseFormState::~ExerciseFormState()
{
    // Without a scope the form never started, so it created no row.
    if (!scope())
        return;
    // Closed without saving (discard, navigation): a new exercise nobody changed goes again.
    if (!m_draft.isSettled() && !m_exerciseId.isEmpty() && isUntouchedDraft())
        discardDraft(QPointer<db::AppDatabase>(scope()->databaseProvider()), m_exerciseId);
}

// Compares the present values with those a new form starts with, and keeps no record of edits.
// Selecting a tag and removing it again therefore leaves the draft untouched. A new editable field
// has to be added here, or an exercise changed only in that field would be removed on leaving.
bool ExerciseFormState::isUntouchedDraft() const
{
    // Sets are counted by the store, where they are written at once.
    return !m_exercise && !m_exerciseId.isEmpty() && m_draft.isAsCreated() && m_selectedType == ExerciseType::reps
           && m_selectedLoadUnit == LoadUnit::none && m_selectedTagIds.isEmpty() && m_imagePath.isEmpty();
}

// Tells when the form has all it needs to be shown: an exercise id, the tags, the phases and the
// workout settings.
bool ExerciseFormState::firstLoadDone() const
{
    if (!scope())
        return false;
    if (m_createFailed)
        return true;
    if (m_exerciseId.isEmpty() || !m_tagsWatch || !m_tagsWatch->hasValue() || !m_phasesWatch
        || !m_phasesWatch->hasValue() || scope()->workoutSettingsProvider()->value().isLoading())
        return false;
    // With phases present, the queued default choice must also have run. With no phases there is
    // nothing to choose, so an empty selection is complete.
    return m_phasesWatch->value().isEmpty() || !m_selectedPhaseId.isEmpty();
}

// Applies to a new, unsettled exercise that is either untouched or has a blank name. With the type
// changed and the name "Row" it is false; with the name cleared or only spaces it is true.
bool ExerciseFormState::discardable() const
{
    return !m_exercise && !m_exerciseId.isEmpty() && !m_draft.isSettled()
           && (isUntouchedDraft() || m_draft.name().trimmed().isEmpty());
}

void ExerciseFormState::discard()
{
    // The form is passed as a parameter and not captured. Parameters are copied into the
    // coroutine, while captures would live in the lambda object, which is destroyed at the end of
    // this statement.
    [](QPointer<ExerciseFormState> form) -> QCoro::Task<void> {
        try {
            co_await discardNewExercise(form);
        } catch (const std::exception &) {
            // Logged; the form stays open.
        }
    }(QPointer<ExerciseFormState>(this));
}

// Unlike discard(), this lets the caller wait for the outcome and receive a store error.
QCoro::Task<bool> ExerciseFormState::discardNew()
{
    return discardNewExercise(QPointer<ExerciseFormState>(this));
}

// An invalid QVariant stands for a new exercise.
QVariant ExerciseFormState::exercise() const
{
    return m_exercise ? QVariant::fromValue(*m_exercise) : QVariant();
}

void ExerciseFormState::setExercise(const QVariant &exercise)
{
    // Asks for exactly this type, so a value that is merely convertible is ignored.
    if (exercise.canConvert<db::Exercise>() && exercise.metaType() == QMetaType::fromType<db::Exercise>())
        setExercise(exercise.value<db::Exercise>());
}

void ExerciseFormState::setExercise(const db::Exercise &exercise)
{
    if (scope())
        return; // only before the form starts
    m_exercise = exercise;
    m_exerciseId = exercise.id;
    m_selectedType = exerciseTypeFromCode(exercise.type);
    m_selectedLoadUnit = loadUnitFromCode(exercise.intensityUnit);
    m_imagePath = exercise.imagePath.value_or(QString());
    // Keeps start() from creating a new row for an exercise that already exists.
    m_initialized = true;
    Q_EMIT exerciseChanged();
    Q_EMIT exerciseIdChanged();
    m_draft.load(exercise.name, exercise.description.value_or(QString()));
    Q_EMIT typeChanged();
    Q_EMIT loadUnitChanged();
    Q_EMIT imagePathChanged();
}

// Needs the scope. The phases watch is connected to the default choice before a new row is
// requested, and the actions are registered by then too, so they are ready while the row is being
// created.
void ExerciseFormState::start()
{
    AppScope *s = scope();
    connect(s->languageController(), &LanguageController::languageChanged, this, &ExerciseFormState::retranslate);
    retranslate(); // the names were English until the scope was known
    QPointer<ExerciseFormState> self(this);
    if (m_exercise)
        loadTags(self, m_exercise->id);

    db::AppDatabase *db = s->databaseProvider();
    m_tagsWatch = db->watchAllTags();
    connect(m_tagsWatch.get(), &db::WatchBase::updated, this, &ExerciseFormState::tagsChanged);
    m_phasesWatch = db->watchAllPhases();
    connect(m_phasesWatch.get(), &db::WatchBase::updated, this, [this] {
        Q_EMIT phasesChanged();
        maybeSelectDefaultPhase();
    });
    connect(s->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &ExerciseFormState::maybeSelectDefaultPhase);

    m_actions = std::make_unique<McpActions>(s->mcpActionRegistryProvider());
    m_actions->setActions(buildExerciseFormActions(this));

    // After the first frame: the bridge reports this screen.
    QMetaObject::invokeMethod(this, &ExerciseFormState::reportRoute, Qt::QueuedConnection);
    // The flag is set before the coroutine starts, so the row is requested only once.
    if (!m_initialized && !m_exercise) {
        m_initialized = true;
        createNewExercise(self);
    }
}

void ExerciseFormState::retranslate()
{
    Q_EMIT languageChanged();
    // A drop-down given a new list of names jumps to its first entry; the chosen type and load
    // unit are told again after the names, so the form keeps showing the stored ones.
    Q_EMIT typeChanged();
    Q_EMIT loadUnitChanged();
}

void ExerciseFormState::reportRoute()
{
    showSubRoute(scope(), QStringLiteral("Exercise Form"));
}

// Called when the new row is ready. Phases and settings may have arrived earlier, in which case
// the default phase was waiting only for this id.
void ExerciseFormState::applyExerciseId(const QString &id)
{
    m_exerciseId = id;
    Q_EMIT exerciseIdChanged();
    maybeSelectDefaultPhase();
}

const QList<McpAction> &ExerciseFormState::actions() const
{
    // Gives the returned reference something lasting to point to before start() has made the
    // actions.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

void ExerciseFormState::setSelectedType(ExerciseType type)
{
    // Setting the same value sends no signal, so a control that writes its value back causes no
    // loop and no false draftChanged.
    if (type == m_selectedType)
        return;
    m_selectedType = type;
    Q_EMIT typeChanged();
}

void ExerciseFormState::setTypeIndex(int index)
{
    // The index is a position in kExerciseTypeCodes, the table typeNames() lists in the same
    // order. A value of -1, or one equal to the table size, is ignored.
    if (index >= 0 && index < int(kExerciseTypeCodes.size()))
        setSelectedType(kExerciseTypeCodes[std::size_t(index)].member);
}

void ExerciseFormState::setSelectedLoadUnit(LoadUnit unit)
{
    if (unit == m_selectedLoadUnit)
        return;
    m_selectedLoadUnit = unit;
    Q_EMIT loadUnitChanged();
}

void ExerciseFormState::setLoadUnitIndex(int index)
{
    // Same rule as for the type, with kLoadUnitCodes and loadUnitNames().
    if (index >= 0 && index < int(kLoadUnitCodes.size()))
        setSelectedLoadUnit(kLoadUnitCodes[std::size_t(index)].member);
}

QStringList ExerciseFormState::typeNames() const
{
    const AppLocalizations l10n = localizationsOf(this);
    QStringList names;
    for (const auto &entry : kExerciseTypeCodes)
        names << localizedName(entry.member, l10n);
    return names;
}

QStringList ExerciseFormState::loadUnitNames() const
{
    const AppLocalizations l10n = localizationsOf(this);
    QStringList names;
    for (const auto &entry : kLoadUnitCodes)
        names << localizedName(entry.member, l10n);
    return names;
}

bool ExerciseFormState::toggleTag(const QString &tagId)
{
    // removeOne() tells whether the tag was there. If it was, it is now gone and the result is
    // false; if not, it is added and the result is true.
    const bool selected = !m_selectedTagIds.removeOne(tagId);
    if (selected)
        m_selectedTagIds << tagId;
    Q_EMIT tagsChanged();
    return selected;
}

// Each entry carries its own selected flag, so tagsChanged is sent both when the stored tags
// change and when the selection does. The list is empty until the watch has its first value.
QVariantList ExerciseFormState::tags() const
{
    QVariantList out;
    if (!m_tagsWatch || !m_tagsWatch->hasValue())
        return out;
    for (const db::ExerciseTag &tag : m_tagsWatch->value())
        out << QVariantMap{{QStringLiteral("id"), tag.id},
                           {QStringLiteral("name"), tag.name},
                           {QStringLiteral("color"), colorOr(tag.color, AppColors::tagFallback)},
                           {QStringLiteral("selected"), m_selectedTagIds.contains(tag.id)}};
    return out;
}

QVariantList ExerciseFormState::phases() const
{
    QVariantList out;
    if (!m_phasesWatch || !m_phasesWatch->hasValue())
        return out;
    for (const db::Phase &phase : m_phasesWatch->value())
        out << QVariantMap{{QStringLiteral("id"), phase.id},
                           {QStringLiteral("name"), phase.name},
                           {QStringLiteral("color"), colorOr(phase.color, AppColors::phaseFallback)}};
    return out;
}

void ExerciseFormState::selectPhase(const QString &phaseId)
{
    if (phaseId == m_selectedPhaseId)
        return;
    m_selectedPhaseId = phaseId;
    Q_EMIT selectedPhaseChanged();
    // copyEnabled() and pasteEnabled() depend on the selected phase, so they have to be read again
    // as well.
    Q_EMIT clipboardChanged();
}

// Called when the phases, the settings or the exercise id arrive, in whatever order; the call that
// finds all of them present queues the choice. A phase already selected is left alone.
void ExerciseFormState::maybeSelectDefaultPhase()
{
    // The phase chips show only once the exercise is known; the choice waits for the settings.
    if (m_exerciseId.isEmpty() || !m_selectedPhaseId.isEmpty() || m_defaultPhaseQueued)
        return;
    if (!m_phasesWatch || !m_phasesWatch->hasValue() || m_phasesWatch->value().isEmpty())
        return;
    const auto &settings = scope()->workoutSettingsProvider()->value();
    if (settings.isLoading())
        return;
    // Several of those events can come before the event loop runs again; the flag lets them share
    // one queued choice.
    m_defaultPhaseQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_defaultPhaseQueued = false;
            // Tested again because a phase may have been selected, or the list may have changed,
            // since the call was queued. If the form is destroyed first, Qt drops the call.
            if (!m_selectedPhaseId.isEmpty() || !m_phasesWatch->hasValue() || m_phasesWatch->value().isEmpty())
                return;
            const QList<db::Phase> &phases = m_phasesWatch->value();
            selectPhase(
                db::activePhaseIdIn(phases, scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId));
        },
        Qt::QueuedConnection);
}

void ExerciseFormState::setImagePath(const QString &path)
{
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    Q_EMIT imagePathChanged();
}

// The configuration id is what a paste reads from; the phase id only decides whether copy and
// paste are enabled.
void ExerciseFormState::setClipboard(const QString &configId, const QString &fromPhaseId)
{
    m_copiedConfigId = configId;
    m_copiedFromPhaseId = fromPhaseId;
    Q_EMIT clipboardChanged();
}

bool ExerciseFormState::copyEnabled() const
{
    // After copying from phase A, copy and paste are both off while A is selected and both on for
    // phase B. Before anything is copied, copy is on and paste is off.
    return m_copiedConfigId.isEmpty() || m_selectedPhaseId != m_copiedFromPhaseId;
}

bool ExerciseFormState::pasteEnabled() const
{
    return !m_copiedConfigId.isEmpty() && m_selectedPhaseId != m_copiedFromPhaseId;
}

// Starts the work and returns without waiting. The scope is tested first because the coroutine
// uses it at once; the same holds for the three methods below.
void ExerciseFormState::addSet(const QString &setTypeCode)
{
    if (scope())
        runAddSet(QPointer<ExerciseFormState>(this), setTypeCode);
}

void ExerciseFormState::copySets()
{
    if (scope())
        runCopySets(QPointer<ExerciseFormState>(this));
}

void ExerciseFormState::pasteSets()
{
    if (scope())
        runPasteSets(QPointer<ExerciseFormState>(this));
}

void ExerciseFormState::selectPhoto()
{
    if (scope())
        runSelectPhoto(QPointer<ExerciseFormState>(this));
}

QCoro::Task<void> ExerciseFormState::saveOnExit()
{
    return saveExercise(QPointer<ExerciseFormState>(this));
}

void ExerciseFormState::close()
{
    if (scope())
        scope()->navigator()->popIfTop(this);
}

// The result is false because the form closes itself later, through close(), once the save or the
// question has finished.
bool ExerciseFormState::requestClose()
{
    QPointer<ExerciseFormState> self(this);
    m_draft.leaveOnce([self] {
        // A new exercise with a blank name and other changes leads to the question. An untouched
        // one takes the saving path, where saveExercise() removes it without asking. If the row
        // was never created, that path writes nothing and the form closes.
        return self->discardable() && !self->isUntouchedDraft() ? askAndDiscard(self) : closeAfterSave(self);
    });
    return false;
}

void ExerciseFormState::scrollToSets()
{
    Q_EMIT scrollToSetsRequested();
}

void ExerciseFormState::openProgress()
{
    // A new exercise has no id until its row exists, and until then there is no progress to open.
    if (scope() && !m_exerciseId.isEmpty())
        scope()->navigator()->pushRoute(QStringLiteral("exercise_progress"),
                                        {{QStringLiteral("exerciseId"), m_exerciseId}});
}

} // namespace liftora
