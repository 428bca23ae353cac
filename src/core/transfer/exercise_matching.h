#pragma once

// Which catalogue exercise an imported exercise name means. Every import asks here, so that a
// better matcher (a built-in library's names and their spellings in other trackers) changes one
// place.

#include "core/database/records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace liftora::transfer {

// What a built-in library knows of an imported name. The library lives above the store's layer:
// whoever starts an import hands in a look-up, which runs on the store's worker (so it only
// reads data that no longer changes).
struct LibraryEntryForImport {
    QString libraryId;
    QString name; // in the window's language
};
using LibraryLookup = std::function<std::optional<LibraryEntryForImport>(const QString &importedName)>;

struct ExerciseMatch {
    // The live exercise the name means, if the catalogue holds one.
    std::optional<db::Exercise> existing;
    // For a new exercise: the built-in library's id and name, when a library knows the name.
    std::optional<QString> libraryId;
    QString libraryName;
};

class ImportedExerciseMatcher {
public:
    // The live exercises of the catalogue, in list order (the first of a name wins).
    explicit ImportedExerciseMatcher(const QList<db::Exercise> &catalogue, LibraryLookup library = {});

    ExerciseMatch match(const QString &importedName) const;

    // The key two spellings of one name share: no case, no surrounding blanks.
    static QString nameKey(const QString &name);

private:
    QHash<QString, db::Exercise> m_byName;
    QHash<QString, db::Exercise> m_byLibraryId;
    LibraryLookup m_library;
};

} // namespace liftora::transfer
