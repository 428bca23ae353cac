// The catalogue the benchmarks share: a heavy user's exercises with their planned sets, written
// inside the caller's transaction on the store worker.
#pragma once

#include "core/database/database.h"

#include <QStringList>

#include <optional>

namespace liftora::bench {

struct Catalogue {
    QString phaseId;
    QStringList exerciseIds;
};

// One phase, `tags` tags, and `exercises` exercises (load by weight, with `description`), each
// with a configuration of `setsPerExercise` sets in the phase (notes `setNotes`); every tenth
// exercise carries `tagsPerTenth` of the tags.
inline Catalogue insertCatalogue(db::Connection &c, int exercises, int setsPerExercise, int tags, int tagsPerTenth,
                                 const QString &description, const std::optional<QString> &setNotes = std::nullopt)
{
    using namespace liftora::db;
    Catalogue out;
    out.phaseId = newId();
    c.insert(companions::phase(out.phaseId, QStringLiteral("Standard"), 0xFF00D9FF, 0));
    QStringList tagIds;
    for (int t = 0; t < tags; ++t) {
        tagIds << newId();
        c.insert(companions::tag(tagIds.last(), QStringLiteral("Tag %1").arg(t), 0xFFEF4444));
    }
    for (int e = 0; e < exercises; ++e) {
        ExercisesCompanion exercise = companions::exercise(newId(), QStringLiteral("Exercise %1").arg(e));
        exercise.description = description;
        exercise.intensityUnit = QStringLiteral("weight");
        c.insert(exercise);
        out.exerciseIds << exercise.id.value();
        const QString config = newId();
        c.insert(companions::phaseConfig(config, exercise.id.value(), out.phaseId));
        for (int s = 1; s <= setsPerExercise; ++s)
            c.insert(companions::phaseSet(newId(), config, s, QStringLiteral("working"), 8, std::nullopt, std::nullopt,
                                          60.0 + s * 2.5, setNotes));
        if (e % 10 == 0 && !tagIds.isEmpty())
            for (int t = 0; t < tagsPerTenth; ++t)
                c.insert(companions::tagAssignment(newId(), exercise.id.value(), tagIds[(e / 10 + t) % tagIds.size()]));
    }
    return out;
}

} // namespace liftora::bench
