#pragma once

#include "core/database/routine_records.h"
#include "core/l10n/app_localizations.h"

#include <QString>

#include <optional>

// What the routines list and editor decide, apart from their views.
namespace liftora::routines {

// "about 25 min", rounded up to whole minutes; empty for a routine without exercises.
QString durationText(qint64 seconds, const AppLocalizations &l10n);
// "1 exercise" / "3 exercises".
QString exerciseCountText(int count, const AppLocalizations &l10n);
// What a routine exercise's row says about its targets when it gives none: the phase's sets.
QString phaseSetsText(int phaseSets, const AppLocalizations &l10n);

// An inline target field's text read as a whole number: empty is "not given"; anything else
// that is not a whole number is unreadable (nothing is written).
struct TargetReading {
    bool readable = true;
    std::optional<qint64> value;
};
TargetReading readTarget(const QString &text);
QString targetFieldText(const std::optional<qint64> &value);

} // namespace liftora::routines
