#pragma once

// Which catalogue exercise an imported exercise name means. Every import asks here, so that a
// better matcher (a built-in library's names and their spellings in other trackers) changes one
// place.

#include "core/database/records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace liftora::transfer {

struct ExerciseMatch {
    // The live exercise the name means, if the catalogue holds one.
    std::optional<db::Exercise> existing;
    // For a new exercise: the built-in library's id, when a library knows the name.
    std::optional<QString> libraryId;
};

class ImportedExerciseMatcher {
public:
    // The live exercises of the catalogue, in list order (the first of a name wins).
    explicit ImportedExerciseMatcher(const QList<db::Exercise> &catalogue);

    ExerciseMatch match(const QString &importedName) const;

    // The key two spellings of one name share: no case, no surrounding blanks.
    static QString nameKey(const QString &name);

private:
    QHash<QString, db::Exercise> m_byName;
    QHash<QString, db::Exercise> m_byLibraryId;
};

} // namespace liftora::transfer
