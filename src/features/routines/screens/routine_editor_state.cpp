/*
 * Runs the screen on which one routine is edited: it watches the routine and the exercise
 * catalogue in the database and turns gestures into writes. Exercises, their order, targets and
 * notes are written at once, while name and description wait in a draft until the page is left or
 * saved. Writes come back through the detail watch, where onDetail replaces the local list m_shown
 * and rebuilds the rows from it. The plan id must be set before start(), which opens the watches
 * and registers the assistant actions. Coroutines hold guarded pointers, since the page can be
 * gone when they resume.
 */
#include "routine_editor_state.h"

#include "core/common/exception.h"
#include "core/common/log_failure.h"
#include "core/constants/exercise_type.h"
#include "core/l10n/shown_messages.h"
#include "core/database/database.h"
#include "core/database/errors.h"
#include "core/database/operations.h"
#include "core/database/routine_operations.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/widgets/sets_editor_logic.h"
#include "core/navigation/routes.h"
#include "catalogue/exercise_type_symbols.h"
#include "catalogue/routine_logic.h"
#include "catalogue/exercise_filter.h"

#include <QCoroSignal>
#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcEditor, "liftora.routines")

constexpr const char *kContext = "RoutineEditor";

// Falls back to default localizations when the editor or its scope is gone, so code that resumes
// after an await can call it without a test of its own.
AppLocalizations localizationsOf(const RoutineEditorState *editor)
{
    return editor && editor->scope() ? editor->scope()->languageController()->localizations() : AppLocalizations();
}

// The read behind the catalogue watch. It works from the connection alone and touches no editor
// state, and it gathers exercises, tags and assignments in one pass so the picker gets them
// together.
RoutineCatalogue readCatalogue(db::Connection &c)
{
    RoutineCatalogue data;
    data.exercises = db::ops::allExercises(c);
    data.tags = db::ops::allTags(c);
    data.tagIdsByExercise = workout::tagIdsByExercise(c.select<db::ExerciseTagAssignment>(""));
    return data;
}

// Started from the editor's destructor, so it takes the database and the id by value and must not
// reach back to the editor. Nobody awaits it, which is why a failure ends here in the log.
QCoro::Task<void> discardDraft(QPointer<db::AppDatabase> db, QString planId)
{
    if (!db)
        co_return;
    try {
        co_await db->softDeleteRoutine(planId);
    } catch (...) {
        // The app closing with the page: an empty routine with the default name stays behind.
        qCInfo(lcEditor).noquote() << "removing an untouched routine failed:"
                                   << describeException(std::current_exception());
    }
}
} // namespace

// The editor's longer operations as static coroutines. They get guarded pointers and copies
// instead of `this`, which may be destroyed while they are suspended. Those that gestures start
// without awaiting catch their own failures; save() throws, because its callers must know whether
// they may close.
struct RoutineEditorRun {
    // Has three ends: an untouched new routine is deleted, a routine that still exists is updated,
    // and a missing one closes the page with a notice and an exception. Without an editor, scope
    // or plan id it returns with nothing done.
    static QCoro::Task<void> save(QPointer<RoutineEditorState> editor)
    {
        if (!editor || !editor->scope() || editor->m_planId.isEmpty())
            co_return;
        db::AppDatabase *db = editor->scope()->databaseProvider();
        // Copied before the first await; afterwards the editor may no longer be there to ask.
        const QString planId = editor->m_planId;
        if (editor->isUntouchedDraft()) {
            // A new routine left as it was created is not kept.
            co_await db->softDeleteRoutine(planId);
            // Settling keeps the destructor from deleting the same draft a second time.
            if (editor)
                editor->m_draft.settle();
            co_return;
        }
        // Name and description are taken together before the write, so typing during the await
        // does not alter what is stored.
        const QString name = editor->m_draft.storedName();
        const std::optional<QString> description = editor->m_draft.storedDescription();
        bool found = false;
        try {
            found = co_await db->updateRoutine(planId, name, description);
        } catch (const db::InvalidDataException &e) {
            // The refused name goes along with the reason, as the field may hold other text by the
            // time the store answers.
            if (editor)
                editor->m_draft.refuseName(name, e.reasonFor(QStringLiteral("name")),
                                           localizationsOf(editor).translate(
                                               kContext, QT_TRANSLATE_NOOP("RoutineEditor", "Name is required")));
            // Passed on so that neither closeAfterSave() nor the save action closes the page over
            // a refused name.
            throw;
        }
        if (!found) {
            if (editor) {
                // Settled before closing, so the destructor does not take this for an unsaved
                // draft.
                editor->m_draft.settle();
                editor->scope()->noticeHost()->warning(localizationsOf(editor).translate(
                    kContext, QT_TRANSLATE_NOOP("RoutineEditor", "This routine was deleted elsewhere")));
                editor->close();
            }
            // Thrown even though the page is closing: an awaiting action must not report a save
            // that did not happen.
            throw Exception(QStringLiteral("The routine was deleted elsewhere; nothing was saved."));
        }
        // The stored state is now the draft's state, and an error left from an earlier refused
        // name is cleared.
        if (editor) {
            editor->m_draft.settle();
            editor->m_draft.setNameError({});
        }
    }

    static QCoro::Task<void> closeAfterSave(QPointer<RoutineEditorState> editor)
    {
        // When the save fails the editor stays open with its edits; the name field says why.
        QCoro::Task<bool> saving = FormDraft::succeeded(editor->saveOnExit());
        // The editor is tested again after the wait, since the save may already have closed the
        // page.
        if (co_await std::move(saving) && editor)
            editor->close();
    }

    // Sends the complete list of row ids in their new order, not the single move, so the stored
    // order does not depend on what it was before.
    static QCoro::Task<void> reorder(QPointer<db::AppDatabase> db, QString planId, QStringList rowIds)
    {
        if (!db)
            co_return;
        try {
            co_await db->reorderRoutineExercises(planId, rowIds);
        } catch (...) {
            qCWarning(lcEditor).noquote() << "reordering failed:" << describeException(std::current_exception());
        }
    }

    // Leaves the shown list alone; the row disappears when the detail watch delivers the routine
    // without it.
    static QCoro::Task<void> remove(QPointer<db::AppDatabase> db, QString rowId)
    {
        if (!db)
            co_return;
        try {
            co_await db->removeRoutineExercise(rowId);
        } catch (...) {
            qCWarning(lcEditor).noquote() << "removing failed:" << describeException(std::current_exception());
        }
    }

    // Works with the row id instead of the index, because the list can change while the dialog is
    // open and the index would then point at another exercise.
    static QCoro::Task<void> askRemove(QPointer<RoutineEditorState> editor, QString rowId, QString name)
    {
        const AppLocalizations l10n = localizationsOf(editor);
        DialogRequest request;
        request.title = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutineEditor", "Remove exercise"));
        request.message =
            l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutineEditor", "Remove \"%1\" from this routine?")).arg(name);
        request.cancelLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutineEditor", "Cancel"));
        request.confirmLabel = l10n.translate(kContext, QT_TRANSLATE_NOOP("RoutineEditor", "Remove"));
        request.destructive = true;
        // Fetched before the question is asked: if the page closes meanwhile, a confirmed removal
        // can still be written without the editor.
        QPointer<db::AppDatabase> db = editor->scope()->databaseProvider();
        const bool yes = co_await editor->scope()->dialogHost()->confirm(request);
        if (yes && db)
            co_await remove(db, rowId);
    }

    static QCoro::Task<void> notes(QPointer<db::AppDatabase> db, QString rowId, QString text)
    {
        if (!db)
            co_return;
        try {
            co_await db->setRoutineExerciseNotes(rowId, text);
        } catch (...) {
            qCWarning(lcEditor).noquote() << "writing notes failed:" << describeException(std::current_exception());
        }
    }

    // Appends an exercise for the picker and turns a failure into a notice. If the page is gone by
    // then, the message is dropped, as there is no place to show it.
    static QCoro::Task<void> add(QPointer<RoutineEditorState> editor, QString exerciseId)
    {
        QString failure;
        try {
            QCoro::Task<db::WorkoutPlanExercise> adding = editor->appendExercise(exerciseId);
            co_await std::move(adding);
        } catch (...) {
            failure = describeException(std::current_exception());
        }
        if (!failure.isEmpty() && editor && editor->scope())
            editor->scope()->noticeHost()->warning(shownMessage(failure));
    }
};

// Passes the signals of the draft, the drag and the picker on as the editor's own, so the view can
// bind to the editor alone.
RoutineEditorState::RoutineEditorState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute)
{
    connect(&m_draft, &FormDraft::nameChanged, this, &RoutineEditorState::nameChanged);
    connect(&m_draft, &FormDraft::descriptionChanged, this, &RoutineEditorState::descriptionChanged);
    connect(&m_draft, &FormDraft::nameErrorChanged, this, &RoutineEditorState::nameErrorChanged);
    connect(&m_drag, &RowDrag::dragChanged, this, &RoutineEditorState::dragChanged);
    connect(&m_drag, &RowDrag::deleteZoneHoveredChanged, this, &RoutineEditorState::deleteZoneHoveredChanged);
    connect(&m_picker, &ExercisePickerState::changed, this, &RoutineEditorState::catalogueChanged);
}

RoutineEditorState::~RoutineEditorState()
{
    // Members are destroyed after this body has run, so a signal sent by the drag on its way out
    // would reach an editor that is already half taken down.
    m_drag.disconnect(this);
    m_actions.reset();
    // Set in start(); a page that never started has no routine to clean up.
    if (!m_container)
        return;
    // Closed without saving (discard, navigation): a new routine nobody changed goes again.
    if (!m_draft.isSettled() && isUntouchedDraft())
        discardDraft(QPointer<db::AppDatabase>(m_container->databaseProvider()), m_planId);
}

QString RoutineEditorState::view()
{
    return routes::view(QString::fromLatin1(kRoute)).toString();
}

// The watch captures the id when it is opened, so a later change would leave the page showing one
// routine and writing to another. A present scope is taken as the sign that the editor has
// started.
void RoutineEditorState::setPlanId(const QString &id)
{
    if (scope() || id == m_planId)
        return; // only before the editor starts
    m_planId = id;
    Q_EMIT planIdChanged();
}

void RoutineEditorState::setIsNew(bool isNew)
{
    if (scope() || isNew == m_isNew)
        return;
    m_isNew = isNew;
    // Shares the signal of the plan id; there is no separate one for this flag.
    Q_EMIT planIdChanged();
}

// Opens the page once scope and plan id are there: first the detail watch, then the catalogue
// watch, then the actions, which rely on the state set up before them.
void RoutineEditorState::start()
{
    // Kept for the destructor and reportRoute(), which use it in place of scope().
    m_container = scope();
    watchDetail();
    // The active phase is captured by the detail watch, so a change of settings has to open a new
    // one.
    connect(scope()->workoutSettingsProvider(), &WorkoutSettingsNotifier::valueChanged, this,
            &RoutineEditorState::watchDetail);
    // The rows hold text that is already translated, such as the phase hint, so a new language
    // needs them rebuilt.
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &RoutineEditorState::rebuildRows);
    using db::tableBit;
    // The mask names the tables whose changes trigger a new read; a table that readCatalogue
    // starts to use must be added here too.
    m_catalogue = scope()->databaseProvider()->watch<RoutineCatalogue>(
        tableBit<db::Exercise>() | tableBit<db::ExerciseTag>() | tableBit<db::ExerciseTagAssignment>(), &readCatalogue);
    connect(m_catalogue.get(), &db::WatchBase::updated, this, [this] {
        const RoutineCatalogue &c = m_catalogue->value();
        m_picker.setCatalogue(c.exercises, c.tags, c.tagIdsByExercise);
    });
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildRoutineFormActions(this));
    // After the first frame: the bridge reports this page.
    QMetaObject::invokeMethod(this, &RoutineEditorState::reportRoute, Qt::QueuedConnection);
}

void RoutineEditorState::reportRoute()
{
    showSubRoute(m_container, QStringLiteral("Routine Editor"));
}

// Opens the watch on the routine, at the start and again on each change of the workout settings,
// where it replaces the earlier one in m_detail.
void RoutineEditorState::watchDetail()
{
    using db::tableBit;
    // Wider than the routine's own two tables: names and types come from the exercises and the
    // hint from the phase sets, so changes there must refresh the rows as well.
    const db::TableMask tables = tableBit<db::WorkoutPlan>() | tableBit<db::WorkoutPlanExercise>()
                                 | tableBit<db::Exercise>() | tableBit<db::Phase>()
                                 | tableBit<db::ExercisePhaseConfig>() | tableBit<db::ExercisePhaseSet>();
    const QString phaseId = scope()->workoutSettingsProvider()->settingsOrDefaults().activePhaseId;
    // Local copies for the closure, which then needs nothing of the editor when it reads again
    // later.
    const QString planId = m_planId;
    m_detail = scope()->databaseProvider()->watch<std::optional<db::RoutineDetail>>(
        tables, [planId, phaseId](db::Connection &c) { return db::ops::routineDetail(c, planId, phaseId); });
    connect(m_detail.get(), &db::WatchBase::updated, this, &RoutineEditorState::onDetail);
}

// Takes in what the store delivers. The order matters: the local list first, then the rows, then
// the signals, so whoever reacts to loaded() or detailChanged() finds both up to date.
void RoutineEditorState::onDetail()
{
    const std::optional<db::RoutineDetail> &detail = m_detail->value();
    // No value means the routine does not exist. The page still counts as loaded afterwards, so
    // untilLoaded() does not wait in vain, and m_missing keeps the draft check from deleting it.
    if (!detail) {
        m_missing = true;
        m_shown.clear();
    } else {
        // Only the first delivery fills the draft; a later one would overwrite what the user has
        // typed since.
        if (!m_loaded)
            m_draft.load(detail->plan.name, detail->plan.description.value_or(QString()));
        QList<db::RoutineExercise> delivered = detail->exercises;
        if (m_localOrder) {
            QStringList ids;
            for (const db::RoutineExercise &e : delivered)
                ids << e.row.id;
            // The store has caught up with the drag, so its own order can be used again.
            if (ids == *m_localOrder) {
                m_localOrder.reset();
            } else {
                // The drag's order is shown until the store delivers it.
                QList<db::RoutineExercise> ordered;
                // With a local order of B, A and a delivery of A, B, C, this yields B, A and the
                // next loop adds C. A row that the store no longer delivers drops out here.
                for (const QString &id : std::as_const(*m_localOrder))
                    for (const db::RoutineExercise &e : delivered)
                        if (e.row.id == id)
                            ordered << e;
                // Rows the drag did not know, such as an exercise added meanwhile, go to the end
                // instead of getting lost.
                for (const db::RoutineExercise &e : delivered)
                    if (!m_localOrder->contains(e.row.id))
                        ordered << e;
                delivered = ordered;
            }
        }
        m_shown = delivered;
    }
    rebuildRows();
    // The flag is set before the signal goes out, because untilLoaded() tests it on resuming. The
    // exchange also keeps loaded() to a single emission.
    if (!std::exchange(m_loaded, true))
        Q_EMIT loaded();
    Q_EMIT detailChanged();
    // What may still be added.
    QSet<QString> held;
    // Collected by exercise id, not row id, as the picker lists exercises of the catalogue.
    for (const db::RoutineExercise &e : std::as_const(m_shown))
        held.insert(e.exercise.id);
    m_picker.setHeld(std::move(held));
}

// Makes the visible rows anew from m_shown, carrying over the target text being typed. Runs after
// a delivery, a move and a change of language.
void RoutineEditorState::rebuildRows()
{
    const AppLocalizations l10n = localizationsOf(this);
    // Keyed by row id, because after a move the same index belongs to another exercise.
    QHash<QString, RoutineRow> previous;
    for (const RoutineRow &r : m_rows.rows())
        previous.insert(r.rowId, r);
    QList<RoutineRow> rows;
    for (const db::RoutineExercise &e : std::as_const(m_shown)) {
        RoutineRow row;
        row.rowId = e.row.id;
        row.exerciseId = e.exercise.id;
        row.name = e.exercise.name;
        row.symbol = exerciseTypeSymbol(e.exercise.type);
        row.setsText = routines::targetFieldText(e.row.targetSets);
        row.repsText = routines::targetFieldText(e.row.targetReps);
        // Text as typed stays while it reads as the stored value ("08" stays "08").
        const auto it = previous.constFind(row.rowId);
        if (it != previous.cend()) {
            const auto sets = routines::readTarget(it->setsText);
            // Refused text such as "0" was never written, so it stays with its message instead of
            // jumping back to the stored number. Valid text stays while it matches: "08" is kept
            // for a stored 8, but becomes "10" once the store says 10.
            if (it->setsInvalid || (sets.readable && sets.value == e.row.targetSets)) {
                row.setsText = it->setsText;
                row.setsInvalid = it->setsInvalid;
                row.setsMessage = it->setsMessage;
            }
            const auto reps = routines::readTarget(it->repsText);
            if (it->repsInvalid || (reps.readable && reps.value == e.row.targetReps)) {
                row.repsText = it->repsText;
                row.repsInvalid = it->repsInvalid;
                row.repsMessage = it->repsMessage;
            }
        }
        // An invalid QVariant stands for "no rest set", which the view can tell apart from a
        // number.
        row.restSeconds = e.row.restSeconds ? QVariant(*e.row.restSeconds) : QVariant();
        row.notes = e.row.notes.value_or(QString());
        row.hint = routines::phaseSetsText(e.phaseSets, l10n);
        rows << row;
    }
    m_rows.apply(rows);
}

// Decides whether a new routine may be deleted on leaving, so each condition guards against loss.
// Before the first delivery the list is empty for every routine, which is why m_loaded has to be
// set as well.
bool RoutineEditorState::isUntouchedDraft() const
{
    return m_isNew && m_loaded && !m_missing && m_draft.isAsCreated() && m_shown.isEmpty();
}

// ---- rows ----

QCoro::Task<void> RoutineEditorState::writeTargets(QString rowId, db::RoutineTargets targets)
{
    QPointer self(this);
    if (!scope())
        co_return;
    db::AppDatabase *db = scope()->databaseProvider();
    // What is shown follows at once, so a second field edited before the store answers writes
    // the first one's value too.
    for (db::RoutineExercise &e : m_shown)
        if (e.row.id == rowId) {
            e.row.targetSets = targets.sets;
            e.row.targetReps = targets.reps;
            e.row.restSeconds = targets.restSeconds;
        }
    // A failure is thrown to whoever awaits: the set_targets action reports it, writeRowTargets()
    // logs it.
    co_await db->setRoutineTargets(rowId, targets);
}

// Starts a write of all three targets without waiting for it. Callers pass the two unchanged
// values along, since an empty one clears that target.
void RoutineEditorState::writeRowTargets(int row, std::optional<qint64> sets, std::optional<qint64> reps,
                                         std::optional<qint64> rest)
{
    if (row < 0 || row >= m_shown.size())
        return;
    auto task = logFailure(writeTargets(m_shown[row].row.id, {sets, reps, rest}), lcEditor, "writing targets failed:");
    Q_UNUSED(task)
}

namespace {
// Why a target field's text is refused: no whole number, or outside 1 to `max`.
QString targetMessage(const routines::TargetReading &reading, qint64 max, const AppLocalizations &l10n)
{
    if (!reading.readable)
        return sets_editor::unreadableMessage(true, l10n);
    // Readable text without a number skips both range tests and gives an empty message, which
    // counts as valid and clears the target. With a maximum of 50, "0" and "51" are refused.
    if (reading.value && *reading.value < 1)
        return sets_editor::atLeastMessage(QStringLiteral("1"), l10n);
    if (reading.value && *reading.value > max)
        return sets_editor::atMostMessage(QString::number(max), l10n);
    return {};
}
} // namespace

// Keeps the typed text in the row whether or not it is valid, and writes to the store only when it
// is.
void RoutineEditorState::setSetsText(int row, const QString &text)
{
    if (row < 0 || row >= m_shown.size())
        return;
    // The index was tested against m_shown; rebuildRows() makes one row per entry in the same
    // order, so it fits here too.
    RoutineRow shown = m_rows.rows().at(row);
    const auto reading = routines::readTarget(text);
    shown.setsMessage = targetMessage(reading, db::ops::kMaxTargetSets, localizationsOf(this));
    const bool valid = shown.setsMessage.isEmpty();
    shown.setsText = text;
    shown.setsInvalid = !valid;
    // Comes before the write, so the row already holds the typed text when the delivery makes
    // rebuildRows() compare it with the stored value.
    m_rows.setRow(row, shown);
    // Reps and rest come from m_shown, which writeTargets() updates at once, so an edit made a
    // moment earlier is not undone.
    if (valid)
        writeRowTargets(row, reading.value, m_shown[row].row.targetReps, m_shown[row].row.restSeconds);
}

// The counterpart of setSetsText() with its own limit; here sets and rest are the values passed
// along unchanged.
void RoutineEditorState::setRepsText(int row, const QString &text)
{
    if (row < 0 || row >= m_shown.size())
        return;
    RoutineRow shown = m_rows.rows().at(row);
    const auto reading = routines::readTarget(text);
    shown.repsMessage = targetMessage(reading, db::ops::kMaxTargetReps, localizationsOf(this));
    const bool valid = shown.repsMessage.isEmpty();
    shown.repsText = text;
    shown.repsInvalid = !valid;
    m_rows.setRow(row, shown);
    if (valid)
        writeRowTargets(row, m_shown[row].row.targetSets, reading.value, m_shown[row].row.restSeconds);
}

void RoutineEditorState::pickRest(int row, int seconds)
{
    if (row < 0 || row >= m_shown.size())
        return;
    // Zero or less clears the rest, and larger picks are capped at kMaxRestSeconds instead of
    // refused.
    const std::optional<qint64> rest =
        seconds <= 0 ? std::nullopt : std::optional<qint64>(qMin<qint64>(seconds, db::ops::kMaxRestSeconds));
    writeRowTargets(row, m_shown[row].row.targetSets, m_shown[row].row.targetReps, rest);
}

void RoutineEditorState::setNotes(int row, const QString &notes)
{
    if (!scope() || row < 0 || row >= m_shown.size())
        return;
    // The local copy follows at once, so rows rebuilt before the store answers, after a move for
    // example, do not show the old notes. Empty text counts as no notes.
    m_shown[row].row.notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
    RoutineEditorRun::notes(QPointer<db::AppDatabase>(scope()->databaseProvider()), m_shown[row].row.id, notes);
}

// Starts the removal without asking; askRemove() is the variant with a dialog. The row stays in
// m_shown until the watch delivers.
void RoutineEditorState::removeExercise(int row)
{
    if (!scope() || row < 0 || row >= m_shown.size())
        return;
    RoutineEditorRun::remove(QPointer<db::AppDatabase>(scope()->databaseProvider()), m_shown[row].row.id);
}

// Shared by the picker and the add_exercise action. It throws on failure and leaves it to them how
// to report it; the new row arrives through the watch, not from here.
QCoro::Task<db::WorkoutPlanExercise> RoutineEditorState::appendExercise(QString exerciseId)
{
    if (!scope())
        throw Exception(QStringLiteral("The routine editor is no longer shown."));
    QCoro::Task<db::WorkoutPlanExercise> adding = scope()->databaseProvider()->addRoutineExercise(m_planId, exerciseId);
    co_return co_await std::move(adding);
}

void RoutineEditorState::addExercise(const QString &exerciseId)
{
    RoutineEditorRun::add(QPointer<RoutineEditorState>(this), exerciseId);
}

// Moves a row by a number of places and returns false when that would leave the list. With 3 rows,
// row 2 with step 1 would land on 3 and is refused.
bool RoutineEditorState::moveBy(int row, int step)
{
    const int to = row + step;
    if (step == 0 || row < 0 || row >= m_shown.size() || to < 0 || to >= m_shown.size())
        return false;
    moveExercise(row, to);
    return true;
}

void RoutineEditorState::askRemove(int row)
{
    if (!scope() || row < 0 || row >= m_shown.size())
        return;
    RoutineEditorRun::askRemove(QPointer<RoutineEditorState>(this), m_shown[row].row.id, m_shown[row].exercise.name);
}

// Shows the new order first and writes it afterwards. Both indexes are 0-based and `to` is the
// place after the move: in A, B, C, moving 0 to 2 gives B, C, A.
void RoutineEditorState::moveExercise(int from, int to)
{
    if (!scope() || from < 0 || from >= m_shown.size() || to < 0 || to >= m_shown.size() || from == to)
        return;
    m_shown.move(from, to);
    QStringList ids;
    for (const db::RoutineExercise &e : std::as_const(m_shown))
        ids << e.row.id;
    // Remembered so that a delivery read before the write went through does not make the row jump
    // back; onDetail() drops it once the store agrees.
    m_localOrder = ids;
    rebuildRows();
    Q_EMIT detailChanged();
    RoutineEditorRun::reorder(QPointer<db::AppDatabase>(scope()->databaseProvider()), m_planId, ids);
}

// ---- the picker ----

const RoutineCatalogue *RoutineEditorState::catalogue() const
{
    // Null until the watch has delivered its first value, so callers have to test the result.
    return m_catalogue && m_catalogue->hasValue() ? &m_catalogue->value() : nullptr;
}

// ---- dragging ----

void RoutineEditorState::setDeleteZone(QQuickItem *zone)
{
    m_drag.setDeleteZone(zone);
    Q_EMIT dragSetupChanged();
}

void RoutineEditorState::setScrollFlickable(QQuickItem *flickable)
{
    m_drag.setScrollFlickable(flickable);
    Q_EMIT dragSetupChanged();
}

void RoutineEditorState::startDrag(int index)
{
    if (index >= 0 && index < m_shown.size())
        m_drag.start(index);
}

void RoutineEditorState::pointerMoved(double x, double y, double windowHeight)
{
    m_drag.pointerMoved(x, y, windowHeight);
}

// Ends a drag in one of its outcomes: removal over the delete zone, a move to the drop place, or
// no change.
void RoutineEditorState::finishDrag(double x, double y, int dropIndex)
{
    // Read before release() and end() act on the drag state, as both branches below need it.
    const std::optional<int> index = m_drag.draggingIndex();
    // Dropped on the delete zone: the exercise leaves the routine (its row goes).
    if (m_drag.release(x, y) && index && *index < m_shown.size())
        removeExercise(*index);
    if (index && m_drag.takeReorder()) {
        // The drop index is not yet the final place in the list; newIndexFor() works that out from
        // the old index. moveExercise() ignores a result that is out of range or equal to the old
        // place.
        const int to = sets_editor::newIndexFor(*index, dropIndex);
        moveExercise(*index, to);
    }
    // Reached on every path, so no row stays marked as dragged.
    m_drag.end();
}

void RoutineEditorState::endDrag()
{
    m_drag.end();
}

int RoutineEditorState::slotAt(double centerY, double pitch, int count)
{
    return sets_editor::slotAt(centerY, pitch, count);
}

int RoutineEditorState::dropIndexForSlot(int oldIndex, int slot)
{
    return sets_editor::dropIndexForSlot(oldIndex, slot);
}

// ---- leaving ----

QCoro::Task<void> RoutineEditorState::untilLoaded()
{
    QPointer self(this);
    if (m_loaded)
        co_return;
    // Gives up after ten seconds. The wait can therefore end without the signal, and the test
    // below tells the two apart.
    co_await qCoro(this, &RoutineEditorState::loaded, std::chrono::seconds(10));
    // `self` has to be tested first: if the page was destroyed during the wait, reading m_loaded
    // would touch freed memory.
    if (!self || !self->m_loaded)
        throw Exception(QStringLiteral("The routine editor is no longer shown."));
}

// Hands the work to a coroutine that holds a guarded pointer, so the page may go away while the
// save is running. The task throws when nothing could be saved.
QCoro::Task<void> RoutineEditorState::saveOnExit()
{
    return RoutineEditorRun::save(QPointer<RoutineEditorState>(this));
}

// Leaves the page without saving; the destructor then decides whether an untouched new routine is
// removed.
void RoutineEditorState::close()
{
    if (scope())
        scope()->navigator()->popIfTop(this);
}

// Returns false because the page must not close yet: the save started here closes it itself once
// it has succeeded, and a failed save leaves it open.
bool RoutineEditorState::requestClose()
{
    m_draft.leaveOnce([self = QPointer<RoutineEditorState>(this)] { return RoutineEditorRun::closeAfterSave(self); });
    return false;
}

const QList<McpAction> &RoutineEditorState::actions() const
{
    // Lets the function return a reference before start() has created the actions.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

} // namespace liftora
