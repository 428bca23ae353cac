/*
 * Drives a searchable list of library entries, with a selection, a detail view and adding to the
 * user's exercises. Two sources feed it: the library, loaded once by a coroutine, and a live watch
 * on the stored exercises, which tells what has been added already. Changes to either, to the
 * filters, the selection or the language end in applyFilter(), which rebuilds the rows from the
 * members and hands them to the model. Adding runs as a coroutine guarded by m_busy, and checks
 * that the page still exists after each wait.
 */
#include "library_screen_state.h"

#include "library_adding.h"

#include "catalogue/library/exercise_library_provider.h"
#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcLibrary)

namespace liftora {

namespace {

constexpr char kRoute[] = "exercise_library";
constexpr char kContext[] = "LibraryScreen";

QString translated(const AppLocalizations &l10n, const char *text)
{
    return l10n.translate(kContext, text);
}

AppLocalizations localizationsOf(AppScope *scope)
{
    return scope->languageController()->localizations();
}

QString joinedNames(const QStringList &ids, const library::ExerciseLibrary &lib, const AppLocalizations &l10n,
                    bool muscles)
{
    QStringList names;
    for (const QString &id : ids)
        names << (muscles ? lib.muscleName(id, l10n) : lib.equipmentName(id, l10n));
    return names.join(QStringLiteral(", "));
}

} // namespace

// Rows are identified by their library id, so the same entry stays recognizable when its name
// changes with the language.
LibraryListModel::LibraryListModel(QObject *parent)
    : KeyedListModel([](const LibraryRow &row) -> const QString & { return row.id; }, parent)
{}

QVariant LibraryListModel::data(const QModelIndex &index, int role) const
{
    const LibraryRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case IdRole:
        return row->id;
    case NameRole:
    case Qt::DisplayRole:
        return row->name;
    case MusclesRole:
        return row->muscles;
    case EquipmentRole:
        return row->equipment;
    case SymbolRole:
        return row->typeSymbol;
    case AddedRole:
        // There is no separate flag in the row: an entry counts as added when the name of its
        // stored exercise is filled in.
        return !row->addedAs.isEmpty();
    case AddedAsRole:
        return row->addedAs;
    case SelectedRole:
        return row->selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> LibraryListModel::roleNames() const
{
    return {{IdRole, "libraryId"},      {NameRole, "name"},   {MusclesRole, "muscles"}, {EquipmentRole, "equipment"},
            {SymbolRole, "typeSymbol"}, {AddedRole, "added"}, {AddedAsRole, "addedAs"}, {SelectedRole, "selected"}};
}

LibraryScreenState::LibraryScreenState(QObject *parent) : ScreenState(parent), SubRoutePage(kRoute) {}

LibraryScreenState::~LibraryScreenState() = default;

void LibraryScreenState::start()
{
    showSubRoute(scope(), QStringLiteral("Exercise library"));
    // Rows hold text that is translated already, so a new language needs them rebuilt.
    // statusChanged is sent although the status is the same, because muscleOptions and
    // equipmentOptions notify through it and contain translated names.
    connect(scope()->languageController(), &LanguageController::languageChanged, this, [this] {
        applyFilter();
        Q_EMIT statusChanged();
        Q_EMIT detailChanged();
    });
    m_exercises = scope()->databaseProvider()->watchAllExercises();
    // This can fire before the library has arrived. applyFilter() then returns at once, but
    // m_added is kept, and the load's own applyFilter() call picks it up.
    connect(m_exercises.get(), &db::WatchBase::updated, this, [this] {
        m_added = library::addedByLibraryId(m_exercises->value());
        applyFilter();
        Q_EMIT detailChanged();
    });

    auto *provider = library::exerciseLibraryProvider(scope());
    auto load = [](QPointer<LibraryScreenState> self, library::ExerciseLibraryProvider *provider) -> QCoro::Task<void> {
        std::shared_ptr<const library::ExerciseLibrary> lib;
        try {
            lib = co_await provider->library();
        } catch (const std::exception &) {
            // The provider has shown the notice; the page says so in place of the list.
        }
        // The page may have been closed during the load; the coroutine then ends without touching
        // it.
        if (!self)
            co_return;
        self->m_library = lib;
        // A failed load is recognized by the pointer still being null. The flag is needed because
        // a null m_library alone reads as "loading" in status().
        self->m_failed = !lib;
        // The rows are filled before the status is announced, so the list has its content by the
        // time the page switches to "ready".
        self->applyFilter();
        Q_EMIT self->statusChanged();
    };
    load(QPointer<LibraryScreenState>(this), provider);
}

QString LibraryScreenState::status() const
{
    if (m_failed)
        return QStringLiteral("error");
    return m_library ? QStringLiteral("ready") : QStringLiteral("loading");
}

void LibraryScreenState::applyFilter()
{
    // Callers need not know whether the library is there; until then a changed filter is only
    // remembered in its member.
    if (!m_library || !scope())
        return;
    const AppLocalizations l10n = localizationsOf(scope());
    QList<LibraryRow> rows;
    for (const library::LibraryExercise *entry : m_library->search({m_search, m_muscle, m_equipment}, l10n)) {
        LibraryRow row;
        row.id = entry->id;
        row.name = entry->name.in(l10n);
        row.muscles = joinedNames(entry->primaryMuscles, *m_library, l10n, true);
        row.equipment = joinedNames(entry->equipment, *m_library, l10n, false);
        row.typeSymbol = exerciseTypeSymbol(entry->type);
        if (const auto it = m_added.constFind(entry->id); it != m_added.cend())
            row.addedAs = it->name;
        // The selection lives in m_selected and not in the rows, so an entry hidden by a filter
        // stays selected, still counts in selectedCount and is marked again when it reappears.
        row.selected = m_selected.contains(entry->id);
        rows << row;
    }
    m_model.apply(rows);
}

void LibraryScreenState::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    applyFilter();
    Q_EMIT filterChanged();
}

void LibraryScreenState::setMuscle(const QString &id)
{
    if (id == m_muscle)
        return;
    m_muscle = id;
    applyFilter();
    Q_EMIT filterChanged();
}

void LibraryScreenState::setEquipment(const QString &id)
{
    if (id == m_equipment)
        return;
    m_equipment = id;
    applyFilter();
    Q_EMIT filterChanged();
}

QVariantList LibraryScreenState::muscleOptions() const
{
    QVariantList options;
    if (!m_library || !scope())
        return options;
    const AppLocalizations l10n = localizationsOf(scope());
    // The empty id equals the initial value of m_muscle, so this option matches the page's state
    // before any choice is made.
    options << QVariantMap{
        {QStringLiteral("id"), QString()},
        {QStringLiteral("name"), translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "All muscles"))}};
    for (const library::LibraryTerm &term : m_library->muscles())
        options << QVariantMap{{QStringLiteral("id"), term.id}, {QStringLiteral("name"), term.name.in(l10n)}};
    return options;
}

QVariantList LibraryScreenState::equipmentOptions() const
{
    QVariantList options;
    if (!m_library || !scope())
        return options;
    const AppLocalizations l10n = localizationsOf(scope());
    options << QVariantMap{
        {QStringLiteral("id"), QString()},
        {QStringLiteral("name"), translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "All equipment"))}};
    for (const library::LibraryTerm &term : m_library->equipment())
        options << QVariantMap{{QStringLiteral("id"), term.id}, {QStringLiteral("name"), term.name.in(l10n)}};
    return options;
}

QVariantMap LibraryScreenState::detail() const
{
    // An id that is not in the library, including the empty one before a choice, gives an empty
    // map.
    const library::LibraryExercise *entry = m_library ? m_library->find(m_detailId) : nullptr;
    if (!entry || !scope())
        return {};
    const AppLocalizations l10n = localizationsOf(scope());
    const auto added = m_added.constFind(entry->id);
    return {{QStringLiteral("id"), entry->id},
            {QStringLiteral("name"), entry->name.in(l10n)},
            {QStringLiteral("primary"), joinedNames(entry->primaryMuscles, *m_library, l10n, true)},
            {QStringLiteral("secondary"), joinedNames(entry->secondaryMuscles, *m_library, l10n, true)},
            {QStringLiteral("equipment"), joinedNames(entry->equipment, *m_library, l10n, false)},
            {QStringLiteral("howTo"), entry->howTo.in(l10n)},
            {QStringLiteral("type"), localizedName(entry->type, l10n)},
            {QStringLiteral("typeSymbol"), exerciseTypeSymbol(entry->type)},
            {QStringLiteral("addedAs"), added == m_added.cend() ? QString() : added->name}};
}

void LibraryScreenState::toggleSelected(const QString &id)
{
    // removeOne() reports whether it found the id, so one call both tests and removes. The list
    // therefore holds an id once at most, in the order of choosing.
    if (!m_selected.removeOne(id))
        m_selected << id;
    applyFilter();
    Q_EMIT selectionChanged();
}

void LibraryScreenState::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    applyFilter();
    Q_EMIT selectionChanged();
}

void LibraryScreenState::showDetail(const QString &id)
{
    m_detailId = id;
    Q_EMIT detailChanged();
}

void LibraryScreenState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LibraryScreenState::addSelected()
{
    // The returned task is not awaited: it runs on by itself, and the page follows it through
    // busyChanged and selectionChanged.
    if (!m_selected.isEmpty() && !m_busy)
        add(m_selected);
}

void LibraryScreenState::addOne(const QString &id)
{
    if (!m_busy)
        add({id});
}

// Resolves the ids to entries, asks for confirmation if some are added already, then stores them
// all together. Returns the number stored, which is 0 when nothing matched, the user declined or
// the store failed.
QCoro::Task<int> LibraryScreenState::add(QStringList ids)
{
    if (!m_library || !scope() || m_busy)
        co_return 0;
    // Kept in a local because the notices after the store call are shown even if the page has been
    // closed, when this->scope() can no longer be called.
    AppScope *scope = this->scope();
    const AppLocalizations l10n = localizationsOf(scope);
    QList<const library::LibraryExercise *> entries;
    QStringList twice;
    for (const QString &id : std::as_const(ids))
        if (const library::LibraryExercise *entry = m_library->find(id)) {
            // Ids the library does not know are dropped silently, so entries can be shorter than
            // ids and the messages below count entries.
            entries << entry;
            if (const auto it = m_added.constFind(id); it != m_added.cend())
                twice << it->name;
        }
    if (entries.isEmpty())
        co_return 0;
    QPointer<LibraryScreenState> self(this);
    // Set before the question is asked, so that a second add cannot start while the dialog is
    // open. Each later path on which the page still exists has to reset it.
    setBusy(true);
    if (!twice.isEmpty()) {
        DialogRequest request;
        request.title = translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "Already in your exercises"));
        // The singular wording needs both counts to be one. With three entries chosen and one of
        // them added already, twice.size() is 1 but entries.size() is 3, so the list wording names
        // that one.
        request.message =
            twice.size() == 1 && entries.size() == 1
                ? translated(l10n,
                             QT_TRANSLATE_NOOP("LibraryScreen", "\"%1\" is in your exercises already. Add it again?"))
                      .arg(twice.first())
                : translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen",
                                                     "These are in your exercises already: %1. Add them again?"))
                      .arg(twice.join(QStringLiteral(", ")));
        request.cancelLabel = translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "Cancel"));
        request.confirmLabel = translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "Add again"));
        const bool again = co_await scope->dialogHost()->confirm(request);
        if (!self)
            co_return 0;
        if (!again) {
            setBusy(false);
            co_return 0;
        }
    }
    int added = 0;
    try {
        added = int((co_await library::addToCatalogue(scope->databaseProvider(), entries, l10n)).size());
        scope->noticeHost()->success(
            entries.size() == 1
                ? translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "\"%1\" was added to your exercises."))
                      .arg(entries.first()->name.in(l10n))
                : translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "Exercises added: %1")).arg(entries.size()));
    } catch (const std::exception &error) {
        // The exception ends here: added stays 0, the user sees a notice, and the code below still
        // releases the busy state.
        qCWarning(lcLibrary) << "library exercises not added:" << error.what();
        scope->noticeHost()->warning(
            translated(l10n, QT_TRANSLATE_NOOP("LibraryScreen", "The exercises could not be added.")));
    }
    if (!self)
        co_return added;
    setBusy(false);
    // After a failure the selection is left as it was, so the user can try again without choosing
    // anew.
    if (added > 0)
        clearSelection();
    co_return added;
}

} // namespace liftora
