/*
 * Builds the short texts shown for routines and converts target fields between text and number.
 * The functions keep no state; wording comes from the localizations passed in.
 */
#include "routine_logic.h"

namespace liftora::routines {

namespace {
// Must equal the literal "Routines" in the QT_TRANSLATE_NOOP marks, or the lookup misses the
// extracted texts.
constexpr const char *kContext = "Routines";
}

QString durationText(qint64 seconds, const AppLocalizations &l10n)
{
    if (seconds <= 0)
        return {};
    // Rounds up to whole minutes: 60 seconds give 1, 61 give 2.
    const qint64 minutes = (seconds + 59) / 60;
    return l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "about %1 min")).arg(minutes);
}

QString exerciseCountText(int count, const AppLocalizations &l10n)
{
    return count == 1 ? l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "1 exercise"))
                      : l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "%1 exercises")).arg(count);
}

QString phaseSetsText(int phaseSets, const AppLocalizations &l10n)
{
    if (phaseSets <= 0)
        return l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "No sets planned in the active phase"));
    return phaseSets == 1
               ? l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "Empty fields: 1 set of the active phase"))
               : l10n.translate(kContext, QT_TRANSLATE_NOOP("Routines", "Empty fields: %1 sets of the active phase"))
                     .arg(phaseSets);
}

// An empty field is valid and means no value, which differs from unreadable text. "12.5" or a
// number beyond 64 bits is unreadable; "-5" is read as it stands, as no range is checked here.
TargetReading readTarget(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {true, std::nullopt};
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return {false, std::nullopt};
    return {true, value};
}

QString targetFieldText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace liftora::routines
