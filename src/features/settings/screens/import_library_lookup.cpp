/*
 * Loads the library's name matcher and returns a function that turns an imported exercise name
 * into the id and localized name of its library entry. A scope that has gone or a library that
 * fails to load gives an empty look-up, so an import can go on without it.
 */
#include "import_library_lookup.h"

#include "catalogue/library/exercise_library_provider.h"
#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"

#include <QLoggingCategory>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcHistoryImport)

QCoro::Task<transfer::LibraryLookup> importLibraryLookup(QPointer<AppScope> scope)
{
    if (!scope)
        co_return transfer::LibraryLookup();
    std::shared_ptr<const library::LibraryNameMatcher> matcher;
    try {
        auto loading = library::exerciseLibraryProvider(scope)->nameMatcher();
        matcher = co_await std::move(loading);
    } catch (const Exception &e) {
        qCWarning(lcHistoryImport).noquote() << "importing without the exercise library:" << e.message();
        co_return transfer::LibraryLookup();
    }
    if (!scope || !matcher)
        co_return transfer::LibraryLookup();
    const AppLocalizations l10n = scope->languageController()->localizations();
    // The look-up shares ownership of the matcher and holds a copy of the texts, so it needs no
    // scope later.
    co_return [matcher, l10n](const QString &importedName) -> std::optional<transfer::LibraryEntryForImport> {
        const QString id = matcher->match(importedName);
        if (id.isEmpty())
            return std::nullopt;
        const library::LibraryExercise *entry = matcher->library().find(id);
        if (!entry)
            return std::nullopt;
        return transfer::LibraryEntryForImport{id, entry->name.in(l10n)};
    };
}

} // namespace liftora
