#pragma once

#include "records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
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
        return phases.size() + tags.size() + exercises.size() + tagAssignments.size() + phaseConfigs.size()
               + phaseSets.size();
    }
    bool isEmpty() const { return size() == 0; }
};

// The rows one push sent, found by id: the pull that follows recognises a row it brings back
// unchanged as this device's own push coming back (its "echo"). Lists as in UnsyncedRows; the
// tag assignments are never replaced by a pull, so they need no lookup.
struct PushEcho {
    explicit PushEcho(UnsyncedRows sent) : rows(std::move(sent))
    {
        index(0, rows.phases);
        index(1, rows.tags);
        index(2, rows.exercises);
        index(4, rows.phaseConfigs);
        index(5, rows.phaseSets);
    }
    // The position of the row with `id` in list `list` (0 to 5), or -1.
    qsizetype find(int list, const QString &id) const { return byId[std::size_t(list)].value(id, -1); }

    UnsyncedRows rows;
    std::array<QHash<QString, qsizetype>, 6> byId;

private:
    template <typename R>
    void index(int list, const QList<R> &sent)
    {
        auto &ids = byId[std::size_t(list)];
        ids.reserve(sent.size());
        for (qsizetype i = 0; i < sent.size(); ++i)
            ids.insert(sent[i].id, i);
    }
};

// The first-run defaults of this store (the phase "Standard" and the seven tags) that have not
// yet reached the account: they are held back from the push until a pull has shown what the
// account already holds, then merged into the account's rows of the same name or released.
struct SeededDefaults {
    QStringList phaseIds;
    QStringList tagIds;
    bool isEmpty() const { return phaseIds.isEmpty() && tagIds.isEmpty(); }
};

// What merging the seeded defaults did.
struct SeedMerge {
    // Seeded phase id -> the account's phase it was merged into (its references moved there).
    QHash<QString, QString> phases;
    // Seeded tag id -> the account's tag it was merged into.
    QHash<QString, QString> tags;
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
        return phases.size() + tags.size() + exercises.size() + tagAssignments.size() + phaseConfigs.size()
               + phaseSets.size();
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
