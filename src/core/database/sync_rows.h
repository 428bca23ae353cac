#pragma once

#include "records.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace liftora::db {

// The rows of the six synchronised tables that are not yet synchronised, as one push reads
// them, in the store's natural order.
struct UnsyncedRows {
    QList<Phase> phases;
    QList<ExerciseTag> tags;
    QList<Exercise> exercises;
    QList<ExerciseTagAssignment> tagAssignments;
    QList<ExercisePhaseConfig> phaseConfigs;
    QList<ExercisePhaseSet> phaseSets;

    qsizetype size() const
    {
        return phases.size() + tags.size() + exercises.size() + tagAssignments.size() +
               phaseConfigs.size() + phaseSets.size();
    }
    bool isEmpty() const { return size() == 0; }
};

// The rows of one pull, read from the server's answer, ready to be written in this order:
// phases, tags, exercises, tag assignments, phase configurations, phase sets. Every slot of
// every record is present (is_synced = 1).
struct PulledRows {
    QList<PhasesCompanion> phases;
    QList<ExerciseTagsCompanion> tags;
    QList<ExercisesCompanion> exercises;
    QList<ExerciseTagAssignmentsCompanion> tagAssignments;
    QList<ExercisePhaseConfigsCompanion> phaseConfigs;
    QList<ExercisePhaseSetsCompanion> phaseSets;

    qsizetype size() const
    {
        return phases.size() + tags.size() + exercises.size() + tagAssignments.size() +
               phaseConfigs.size() + phaseSets.size();
    }
};

// Pulled rows as they were read, piece after piece, in writing order.
using PulledPieces = std::vector<std::shared_ptr<const PulledRows>>;

// How far the writing of pulled pieces has come: the piece, the list within it (0 to 5, in the
// order above) and the row within that list.
struct PullCursor {
    qsizetype piece = 0;
    int list = 0;
    qsizetype row = 0;
    qint64 written = 0;
    bool atEnd(const PulledPieces &pieces) const { return piece >= qsizetype(pieces.size()); }
};

} // namespace liftora::db
