#pragma once

#include "records.h"

#include <QList>
#include <QString>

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
    // Adds rows that come after these in writing order.
    void append(PulledRows &&later)
    {
        const auto join = [](auto &to, auto &from) {
            if (to.isEmpty())
                to = std::move(from);
            else
                to.append(std::move(from));
        };
        join(phases, later.phases);
        join(tags, later.tags);
        join(exercises, later.exercises);
        join(tagAssignments, later.tagAssignments);
        join(phaseConfigs, later.phaseConfigs);
        join(phaseSets, later.phaseSets);
    }
};

// How far the writing of a PulledRows has come: the list (0 to 6, in the order above) and the
// row within it. {6, 0} is the end.
struct PullCursor {
    int list = 0;
    qsizetype row = 0;
    qint64 written = 0;
    bool atEnd() const { return list >= 6; }
};

} // namespace liftora::db
