#include "set_row_state.h"

#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/widgets/sets_editor_logic.h"

#include <QLoggingCategory>

namespace liftora {

Q_DECLARE_LOGGING_CATEGORY(lcSetsEditor)

namespace {
// Started, not awaited: an edit is written without telling the user about failures.
QCoro::Task<void> writeSet(QPointer<db::AppDatabase> db, db::ExercisePhaseSetsCompanion record)
{
    try {
        co_await db->updatePhaseSet(record);
    } catch (...) {
        qCWarning(lcSetsEditor) << "saving a set failed";
    }
}
} // namespace

SetRowState::SetRowState(QObject *parent) : QObject(parent) {}

void SetRowState::componentComplete()
{
    // QML sets the properties one by one in no guaranteed order. Until this flag is set refresh()
    // does nothing, so the texts are first made when editor, id, type and unit are all in place.
    m_complete = true;
    refresh();
}

void SetRowState::setEditor(SetsForPhaseState *editor)
{
    if (editor == m_editor)
        return;
    disconnect(m_shownConnection);
    disconnect(m_languageConnection);
    disconnect(m_settingsConnection);
    m_editor = editor;
    if (editor) {
        m_shownConnection = connect(editor, &SetsForPhaseState::shownChanged, this, &SetRowState::refresh);
        if (editor->scope()) {
            m_languageConnection = connect(editor->scope()->languageController(), &LanguageController::languageChanged,
                                           this, &SetRowState::refresh);
            m_settingsConnection = connect(editor->scope()->workoutSettingsProvider(),
                                           &WorkoutSettingsNotifier::valueChanged, this, &SetRowState::refresh);
        }
    }
    Q_EMIT editorChanged();
    refresh();
}

void SetRowState::setSetId(const QString &id)
{
    if (id == m_setId)
        return;
    m_setId = id;
    Q_EMIT setIdChanged();
    refresh();
}

void SetRowState::setExerciseType(const QString &code)
{
    if (code == m_exerciseType)
        return;
    m_exerciseType = code;
    // The field keeps its text; from now on it is read as the new type's value.
    if (const auto check = sets_editor::checkPrimary(kind(), m_primaryText, format(), localizations());
        check.accepted())
        m_primaryValue = check.value;
    Q_EMIT changed();
    Q_EMIT validityChanged();
}

void SetRowState::setLoadUnit(const QString &code)
{
    if (code == m_loadUnit)
        return;
    const LoadUnit before = loadUnitFromCode(m_loadUnit);
    m_loadUnit = code;
    const sets_editor::NumberFormat f = format();
    if (!m_intensityEdited
        && sets_editor::loadUnitShown(before, f).storedPerShown
               != sets_editor::loadUnitShown(loadUnitFromCode(code), f).storedPerShown) {
        // A load the user has not touched is shown afresh in the new unit (the form learns its
        // unit after the rows may have been made).
        const QString text =
            m_intensityValue
                ? formatShown(*m_intensityValue, sets_editor::loadUnitShown(loadUnitFromCode(code), f), f.decimalPoint)
                : QString();
        if (text != m_intensityText) {
            m_intensityText = text;
            Q_EMIT intensityTextChanged();
        }
    } else if (const auto check =
                   sets_editor::checkIntensity(loadUnitFromCode(code), m_intensityText, f, localizations());
               check.accepted()) {
        m_intensityValue = check.value;
    }
    Q_EMIT changed();
    Q_EMIT validityChanged();
}

void SetRowState::setPrimaryText(const QString &text)
{
    if (text == m_primaryText)
        return;
    m_primaryText = text;
    // Text that cannot be read, or a value outside the limits, writes nothing: the store keeps
    // the last value the field held that was taken.
    if (const auto check = sets_editor::checkPrimary(kind(), text, format(), localizations()); check.accepted())
        m_primaryValue = check.value;
    Q_EMIT primaryTextChanged();
    Q_EMIT validityChanged();
}

void SetRowState::setIntensityText(const QString &text)
{
    if (text == m_intensityText)
        return;
    m_intensityText = text;
    m_intensityEdited = true;
    if (const auto check = sets_editor::checkIntensity(loadUnitFromCode(m_loadUnit), text, format(), localizations());
        check.accepted())
        m_intensityValue = check.value;
    Q_EMIT intensityTextChanged();
    Q_EMIT validityChanged();
}

QString SetRowState::primaryMessage() const
{
    return sets_editor::checkPrimary(kind(), m_primaryText, format(), localizations()).message;
}

QString SetRowState::intensityMessage() const
{
    if (!showsLoad())
        return {};
    return sets_editor::checkIntensity(loadUnitFromCode(m_loadUnit), m_intensityText, format(), localizations())
        .message;
}

// Without an editor or scope the defaults of NumberFormat apply.
sets_editor::NumberFormat SetRowState::format() const
{
    sets_editor::NumberFormat f;
    if (m_editor && m_editor->scope()) {
        AppScope *scope = m_editor->scope();
        f.decimalPoint = decimalPointFor(scope->languageController()->language());
        const WorkoutSettings settings = scope->workoutSettingsProvider()->settingsOrDefaults();
        f.weightUnit = settings.weightUnit;
        f.distanceUnit = settings.distanceUnit;
    }
    return f;
}

std::optional<db::ExercisePhaseSet> SetRowState::record() const
{
    return m_editor ? m_editor->setById(m_setId) : std::nullopt;
}

void SetRowState::refresh()
{
    if (!m_complete)
        return;
    // The field texts are read once per set id (and number format); new values of the same set
    // leave them alone.
    const sets_editor::NumberFormat now = format();
    if (m_textsFor != m_setId || !(m_textsFormat == now)) {
        if (auto set = record()) {
            if (m_textsFor == m_setId) {
                // Only the format changed: the row's own last values are at least as new as the
                // store's.
                if (kind() == sets_editor::RowKind::workingReps)
                    set->targetReps = m_primaryValue ? std::optional<qint64>(qint64(*m_primaryValue)) : std::nullopt;
                else if (kind() == sets_editor::RowKind::workingDistance)
                    set->targetDistance = m_primaryValue;
                set->intensity = m_intensityValue;
            }
            m_textsFor = m_setId;
            m_textsFormat = now;
            QString primary = m_primaryText;
            QString intensity;
            sets_editor::initFieldTexts(*set, exerciseTypeFromCode(m_exerciseType), loadUnitFromCode(m_loadUnit), now,
                                        primary, intensity);
            setPrimaryText(primary);
            setIntensityText(intensity);
            // The exact stored values, not the rounded texts, are what is written back while a
            // field is not edited (a load shown in pounds does not drift).
            switch (kind()) {
            case sets_editor::RowKind::workingReps:
                m_primaryValue = set->targetReps ? std::optional<double>(double(*set->targetReps)) : std::nullopt;
                break;
            case sets_editor::RowKind::workingDistance:
                m_primaryValue = set->targetDistance;
                break;
            case sets_editor::RowKind::restTime:
            case sets_editor::RowKind::workingTime:
                break;
            }
            m_intensityValue = set->intensity;
            m_intensityEdited = false;
        }
    }
    Q_EMIT changed();
    Q_EMIT validityChanged();
}

AppLocalizations SetRowState::localizations() const
{
    if (m_editor && m_editor->scope())
        return m_editor->scope()->languageController()->localizations();
    return AppLocalizations(AppLocalizations::Language::En);
}

namespace {
// A set that cannot be found counts as a working set, so the row has a usable kind before its
// record arrives.
SetType setTypeOf(const std::optional<db::ExercisePhaseSet> &set)
{
    return set ? setTypeFromCode(set->setType) : SetType::working;
}
} // namespace

sets_editor::RowKind SetRowState::kind() const
{
    return sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType));
}

bool SetRowState::isRest() const
{
    return setTypeOf(record()) == SetType::rest;
}

bool SetRowState::isTimeRow() const
{
    return sets_editor::isTimeRow(sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)));
}

QColor SetRowState::typeColor() const
{
    return QColor::fromRgba(sets_editor::typeColor(setTypeOf(record())));
}

QString SetRowState::primaryLabel() const
{
    return sets_editor::primaryLabel(sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)),
                                     localizations());
}

QString SetRowState::primarySuffix() const
{
    return sets_editor::primarySuffix(kind(), format());
}

bool SetRowState::primaryIsDecimal() const
{
    return sets_editor::primaryIsDecimal(
        sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)));
}

bool SetRowState::showsLoad() const
{
    return sets_editor::showsLoad(setTypeOf(record()), loadUnitFromCode(m_loadUnit));
}

QString SetRowState::loadLabel() const
{
    return sets_editor::loadLabel(loadUnitFromCode(m_loadUnit), localizations());
}

QString SetRowState::loadSuffix() const
{
    return sets_editor::loadSuffix(loadUnitFromCode(m_loadUnit), format());
}

QVariant SetRowState::targetSeconds() const
{
    const auto set = record();
    // A QVariant holding nullptr reaches QML as null, where an empty one would be undefined. A
    // stored 0 is passed on as 0, so it stays distinct from no target.
    if (!set || !set->targetSeconds)
        return QVariant::fromValue(nullptr);
    return QVariant::fromValue(*set->targetSeconds);
}

void SetRowState::saveSet()
{
    // Starts from the record the editor holds now, not from the one the texts were read from, and
    // writes nothing if the set is gone.
    const auto set = record();
    if (!set || !m_editor)
        return;
    // A field whose text cannot be read writes the last value it held that could.
    auto record = sets_editor::savedSet(*set, exerciseTypeFromCode(m_exerciseType), m_primaryValue, m_intensityValue);
    writeSet(QPointer<db::AppDatabase>(m_editor->database()), std::move(record));
}

void SetRowState::saveTimeValue(int seconds)
{
    const auto set = record();
    if (!set || !m_editor)
        return;
    // The seconds are not stored in the row; targetSeconds() gives the new value once record()
    // returns the written set.
    auto record = sets_editor::savedTime(*set, seconds);
    writeSet(QPointer<db::AppDatabase>(m_editor->database()), std::move(record));
}

} // namespace liftora
