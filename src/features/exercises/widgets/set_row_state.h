#pragma once

#include "core/l10n/app_localizations.h"
#include "core/widgets/sets_editor_logic.h"
#include "sets_for_phase_state.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// One row of the sets editor: the set it shows (found by id in the editor's shown list), what
// its inputs are for the exercise's current type and load unit, the texts of its two inline
// fields, and its writes.
class SetRowState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SetsForPhaseState *editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QString setId READ setId WRITE setSetId NOTIFY setIdChanged)
    // The stored codes; unknown codes read as reps and none.
    Q_PROPERTY(QString exerciseType READ exerciseType WRITE setExerciseType NOTIFY changed)
    Q_PROPERTY(QString loadUnit READ loadUnit WRITE setLoadUnit NOTIFY changed)
    // The texts of the primary (reps or distance) and intensity fields, in the window language's
    // decimal point and the preferred units.
    Q_PROPERTY(QString primaryText READ primaryText WRITE setPrimaryText NOTIFY primaryTextChanged)
    Q_PROPERTY(QString intensityText READ intensityText WRITE setIntensityText NOTIFY intensityTextChanged)
    // A field whose text cannot be read as a number or lies outside the limits: shown as wrong
    // with the message, and the store keeps the last value the field held that was taken.
    Q_PROPERTY(bool primaryInvalid READ primaryInvalid NOTIFY validityChanged)
    Q_PROPERTY(bool intensityInvalid READ intensityInvalid NOTIFY validityChanged)
    Q_PROPERTY(QString primaryMessage READ primaryMessage NOTIFY validityChanged)
    Q_PROPERTY(QString intensityMessage READ intensityMessage NOTIFY validityChanged)
    Q_PROPERTY(QString decimalPoint READ decimalPoint NOTIFY changed)
    Q_PROPERTY(bool isRest READ isRest NOTIFY changed)
    Q_PROPERTY(bool isTimeRow READ isTimeRow NOTIFY changed)
    Q_PROPERTY(QColor typeColor READ typeColor NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString primarySuffix READ primarySuffix NOTIFY changed)
    Q_PROPERTY(bool primaryIsDecimal READ primaryIsDecimal NOTIFY changed)
    Q_PROPERTY(bool showsLoad READ showsLoad NOTIFY changed)
    Q_PROPERTY(QString loadLabel READ loadLabel NOTIFY changed)
    Q_PROPERTY(QString loadSuffix READ loadSuffix NOTIFY changed)
    // The set's target seconds, or null.
    Q_PROPERTY(QVariant targetSeconds READ targetSeconds NOTIFY changed)

public:
    explicit SetRowState(QObject *parent = nullptr);

    SetsForPhaseState *editor() const { return m_editor; }
    void setEditor(SetsForPhaseState *editor);
    QString setId() const { return m_setId; }
    void setSetId(const QString &id);
    QString exerciseType() const { return m_exerciseType; }
    void setExerciseType(const QString &code);
    QString loadUnit() const { return m_loadUnit; }
    void setLoadUnit(const QString &code);
    QString primaryText() const { return m_primaryText; }
    void setPrimaryText(const QString &text);
    QString intensityText() const { return m_intensityText; }
    void setIntensityText(const QString &text);

    bool isRest() const;
    bool isTimeRow() const;
    QColor typeColor() const;
    QString primaryLabel() const;
    QString primarySuffix() const;
    bool primaryIsDecimal() const;
    bool showsLoad() const;
    QString loadLabel() const;
    QString loadSuffix() const;
    QVariant targetSeconds() const;
    bool primaryInvalid() const { return !primaryMessage().isEmpty(); }
    bool intensityInvalid() const { return !intensityMessage().isEmpty(); }
    QString primaryMessage() const;
    QString intensityMessage() const;
    QString decimalPoint() const { return QString(format().decimalPoint); }
    // The window's decimal point and the user's units, as the row reads and shows numbers.
    sets_editor::NumberFormat format() const;

    // Writes the whole set from the two fields (every change of either field).
    Q_INVOKABLE void saveSet();
    // Writes the whole set with a picked time.
    Q_INVOKABLE void saveTimeValue(int seconds);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void editorChanged();
    void setIdChanged();
    void changed();
    void primaryTextChanged();
    void intensityTextChanged();
    void validityChanged();

private:
    std::optional<db::ExercisePhaseSet> record() const;
    sets_editor::RowKind kind() const;
    void refresh();
    AppLocalizations localizations() const;

    QPointer<SetsForPhaseState> m_editor;
    QString m_setId;
    QString m_exerciseType = QStringLiteral("reps");
    QString m_loadUnit = QStringLiteral("none");
    QString m_primaryText;
    QString m_intensityText;
    // The set and the number format the field texts were read for: a new language or unit
    // preference shows the stored values afresh.
    QString m_textsFor;
    sets_editor::NumberFormat m_textsFormat;
    // The last value each field held that could be read, in stored units.
    std::optional<double> m_primaryValue;
    std::optional<double> m_intensityValue;
    // The load text was typed or swiped since it was read from the store.
    bool m_intensityEdited = false;
    bool m_complete = true;
    QMetaObject::Connection m_shownConnection;
    QMetaObject::Connection m_languageConnection;
    QMetaObject::Connection m_settingsConnection;
};

} // namespace liftora
