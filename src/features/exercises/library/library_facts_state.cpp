/*
 * Looks up one library entry by id and offers its facts as localized text. start() begins an
 * asynchronous load of the library and setLibraryId() picks the entry; either may come first,
 * since entry() gives null until both are there. The text properties ask entry() afresh on each
 * read, so the single changed signal, sent after a load, a new id or a language change, refreshes
 * them together.
 */
#include "library_facts_state.h"

#include "catalogue/library/exercise_library_provider.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"

#include <QPointer>

namespace liftora {

LibraryFactsState::LibraryFactsState(QObject *parent) : ScreenState(parent) {}

void LibraryFactsState::start()
{
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &LibraryFactsState::changed);
    auto load = [](QPointer<LibraryFactsState> self, library::ExerciseLibraryProvider *provider) -> QCoro::Task<void> {
        std::shared_ptr<const library::ExerciseLibrary> lib;
        try {
            lib = co_await provider->library();
        } catch (const std::exception &) {
            // Without the library the form shows what the user wrote, as for an own exercise.
        }
        // The object can be destroyed while the load is suspended, so members are touched only
        // after this check.
        if (!self)
            co_return;
        self->m_library = lib;
        Q_EMIT self->changed();
    };
    load(QPointer<LibraryFactsState>(this), library::exerciseLibraryProvider(scope()));
}

void LibraryFactsState::setLibraryId(const QString &id)
{
    if (id == m_libraryId)
        return;
    m_libraryId = id;
    Q_EMIT changed();
}

const library::LibraryExercise *LibraryFactsState::entry() const
{
    // names() uses m_library without a null check; its callers go through this function first,
    // which gives an entry only when the library is there.
    return m_library && !m_libraryId.isEmpty() ? m_library->find(m_libraryId) : nullptr;
}

QString LibraryFactsState::names(const QStringList &ids, bool muscles) const
{
    const AppLocalizations l10n = scope()->languageController()->localizations();
    QStringList out;
    for (const QString &id : ids)
        out << (muscles ? m_library->muscleName(id, l10n) : m_library->equipmentName(id, l10n));
    return out.join(QStringLiteral(", "));
}

QString LibraryFactsState::primary() const
{
    return entry() ? names(entry()->primaryMuscles, true) : QString();
}
QString LibraryFactsState::secondary() const
{
    return entry() ? names(entry()->secondaryMuscles, true) : QString();
}
QString LibraryFactsState::equipment() const
{
    return entry() ? names(entry()->equipment, false) : QString();
}
QString LibraryFactsState::howTo() const
{
    return entry() ? entry()->howTo.in(scope()->languageController()->localizations()) : QString();
}

} // namespace liftora
