#include "set_row_state.h"

#include "core/database/database.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"
#include "sets_editor_logic.h"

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
    m_complete = true;
    refresh();
}

void SetRowState::setEditor(SetsForPhaseState *editor)
{
    if (editor == m_editor)
        return;
    disconnect(m_shownConnection);
    disconnect(m_languageConnection);
    m_editor = editor;
    if (editor) {
        m_shownConnection = connect(editor, &SetsForPhaseState::shownChanged, this, &SetRowState::refresh);
        if (editor->scope())
            m_languageConnection = connect(editor->scope()->languageController(),
                                           &LanguageController::languageChanged, this,
                                           &SetRowState::changed);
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
    Q_EMIT changed();
}

void SetRowState::setLoadUnit(const QString &code)
{
    if (code == m_loadUnit)
        return;
    m_loadUnit = code;
    Q_EMIT changed();
}

void SetRowState::setPrimaryText(const QString &text)
{
    if (text == m_primaryText)
        return;
    m_primaryText = text;
    Q_EMIT primaryTextChanged();
}

void SetRowState::setIntensityText(const QString &text)
{
    if (text == m_intensityText)
        return;
    m_intensityText = text;
    Q_EMIT intensityTextChanged();
}

std::optional<db::ExercisePhaseSet> SetRowState::record() const
{
    return m_editor ? m_editor->setById(m_setId) : std::nullopt;
}

void SetRowState::refresh()
{
    if (!m_complete)
        return;
    // The field texts are read once per set id; new values of the same set leave them alone.
    if (m_textsFor != m_setId) {
        if (const auto set = record()) {
            m_textsFor = m_setId;
            QString primary = m_primaryText;
            QString intensity;
            sets_editor::initFieldTexts(*set, exerciseTypeFromCode(m_exerciseType), primary, intensity);
            setPrimaryText(primary);
            setIntensityText(intensity);
        }
    }
    Q_EMIT changed();
}

AppLocalizations SetRowState::localizations() const
{
    if (m_editor && m_editor->scope())
        return m_editor->scope()->languageController()->localizations();
    return AppLocalizations(AppLocalizations::Language::En);
}

namespace {
SetType setTypeOf(const std::optional<db::ExercisePhaseSet> &set)
{
    return set ? setTypeFromCode(set->setType) : SetType::working;
}
} // namespace

bool SetRowState::isRest() const { return setTypeOf(record()) == SetType::rest; }

bool SetRowState::isTimeRow() const
{
    return sets_editor::isTimeRow(sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)));
}

QColor SetRowState::typeColor() const { return QColor::fromRgba(sets_editor::typeColor(setTypeOf(record()))); }

QString SetRowState::primaryLabel() const
{
    return sets_editor::primaryLabel(
        sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)), localizations());
}

QString SetRowState::primarySuffix() const
{
    return sets_editor::primarySuffix(sets_editor::rowKind(setTypeOf(record()), exerciseTypeFromCode(m_exerciseType)));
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

QString SetRowState::loadSuffix() const { return sets_editor::loadSuffix(loadUnitFromCode(m_loadUnit)); }

QVariant SetRowState::targetSeconds() const
{
    const auto set = record();
    if (!set || !set->targetSeconds)
        return QVariant::fromValue(nullptr);
    return QVariant::fromValue(*set->targetSeconds);
}

void SetRowState::saveSet()
{
    const auto set = record();
    if (!set || !m_editor)
        return;
    auto record = sets_editor::savedSet(*set, exerciseTypeFromCode(m_exerciseType), m_primaryText,
                                        m_intensityText);
    writeSet(QPointer<db::AppDatabase>(m_editor->database()), std::move(record));
}

void SetRowState::saveTimeValue(int seconds)
{
    const auto set = record();
    if (!set || !m_editor)
        return;
    auto record = sets_editor::savedTime(*set, seconds);
    writeSet(QPointer<db::AppDatabase>(m_editor->database()), std::move(record));
}

} // namespace liftora
