#pragma once

// The synchronisation's wire format: the push body built from unsynchronised rows, and the
// pull answer read into rows ready to be written. Both are plain functions without Qt objects,
// so they can run on a pool thread.

#include "../database/sync_rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace liftora::syncwire {

// An instant as UTC ISO 8601 text with milliseconds and "Z", e.g. 2025-03-01T13:05:09.000Z.
QString formatInstant(const QDateTime &time);

// The push body: "phases", "exerciseTags", "exercises", "exerciseTagAssignments",
// "exercisePhaseConfigs", "exercisePhaseSets", each a list of row objects with the wire keys
// in their fixed order. is_synced and is_image_synced are never sent.
QByteArray pushBody(const db::UnsyncedRows &rows);

// Whether `body` is JSON at all, nested no deeper than kMaxJsonDepth (checked before any row
// of it is written).
bool isJson(const QByteArray &body);

// Reads a pull answer without building the whole document, handing its rows to `deliver` in
// writing order, in pieces of about `pieceRows` rows, and only once "serverTimestamp" has been
// read. `deliver` returns false to stop the reading. A malformed row ends the reading with
// `error` set after the rows before it were handed on. Syntax is not checked ahead: a caller
// that must write nothing from a broken answer checks it with isJson() before writing. Nesting
// deeper than kMaxJsonDepth counts as broken text.
struct PullReadResult {
    std::optional<QString> serverTimestamp;
    std::optional<QString> error;
    bool stopped = false; // `deliver` asked to stop
};
PullReadResult readPullAnswer(const QByteArray &body, qsizetype pieceRows,
                              const std::function<bool(db::PulledRows &&)> &deliver);

} // namespace liftora::syncwire
