#pragma once

#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/database/records.h"
#include "core/database/watch.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "core/widgets/form_draft.h"

#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(liftora::db::Exercise)

namespace liftora {

// The form that creates or edits one exercise. A new exercise is stored as soon as the form
// opens; sets are written the moment they change; the exercise row itself (name, description,
// type, load unit, photo, tags) only when the user leaves through the back button or the
// assistant saves. The sixteen `exercise_form.*` assistant actions act on this state.
class ExerciseFormState : public ScreenState, public SubRoutePage, public ClosablePage {
    Q_OBJECT
    QML_ELEMENT
    // The exercise to edit (a db::Exercise), or nothing for a new one. Set before the form starts.
    Q_PROPERTY(QVariant exercise READ exercise WRITE setExercise NOTIFY exerciseChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    // Why the last save refused the name; empty when it did not.
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    Q_PROPERTY(int typeIndex READ typeIndex WRITE setTypeIndex NOTIFY typeChanged)
    Q_PROPERTY(QString typeCode READ typeCode NOTIFY typeChanged)
    Q_PROPERTY(int loadUnitIndex READ loadUnitIndex WRITE setLoadUnitIndex NOTIFY loadUnitChanged)
    Q_PROPERTY(QString loadUnitCode READ loadUnitCode NOTIFY loadUnitChanged)
    Q_PROPERTY(QStringList typeNames READ typeNames NOTIFY languageChanged)
    Q_PROPERTY(QStringList loadUnitNames READ loadUnitNames NOTIFY languageChanged)
    Q_PROPERTY(QString exerciseId READ exerciseId NOTIFY exerciseIdChanged)
    // The built-in library's entry the exercise came from; empty for the user's own.
    Q_PROPERTY(QString libraryId READ libraryId NOTIFY exerciseChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY exerciseIdChanged)
    // Opened for a new exercise (the title says so even once its row exists).
    Q_PROPERTY(bool isNew READ isNew NOTIFY exerciseChanged)
    // A new exercise that can be abandoned: unchanged, or without a name (which cannot be saved).
    Q_PROPERTY(bool discardable READ discardable NOTIFY draftChanged)
    // [{id, name, color, selected}] in list order.
    Q_PROPERTY(QVariantList tags READ tags NOTIFY tagsChanged)
    // [{id, name, color}] in list order.
    Q_PROPERTY(QVariantList phases READ phases NOTIFY phasesChanged)
    Q_PROPERTY(QString selectedPhaseId READ selectedPhaseId NOTIFY selectedPhaseChanged)
    Q_PROPERTY(bool copyEnabled READ copyEnabled NOTIFY clipboardChanged)
    Q_PROPERTY(bool pasteEnabled READ pasteEnabled NOTIFY clipboardChanged)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY imagePathChanged)
public:
    explicit ExerciseFormState(QObject *parent = nullptr);
    ~ExerciseFormState() override;

    QVariant exercise() const;
    void setExercise(const QVariant &exercise);
    void setExercise(const db::Exercise &exercise);

    QString name() const { return m_draft.name(); }
    void setName(const QString &name) { m_draft.setName(name); }
    QString description() const { return m_draft.description(); }
    void setDescription(const QString &description) { m_draft.setDescription(description); }
    QString nameError() const { return m_draft.nameError(); }

    ExerciseType selectedType() const { return m_selectedType; }
    void setSelectedType(ExerciseType type);
    int typeIndex() const { return int(m_selectedType); }
    void setTypeIndex(int index);
    QString typeCode() const { return code(m_selectedType); }
    LoadUnit selectedLoadUnit() const { return m_selectedLoadUnit; }
    void setSelectedLoadUnit(LoadUnit unit);
    int loadUnitIndex() const { return int(m_selectedLoadUnit); }
    void setLoadUnitIndex(int index);
    QString loadUnitCode() const { return code(m_selectedLoadUnit); }
    QStringList typeNames() const;
    QStringList loadUnitNames() const;

    QString exerciseId() const { return m_exerciseId; }
    QString libraryId() const { return m_exercise ? m_exercise->libraryId.value_or(QString()) : QString(); }
    bool isEditing() const { return m_exercise.has_value() || !m_exerciseId.isEmpty(); }
    bool isNew() const { return !m_exercise.has_value(); }
    // A new exercise whose fields and tags are as created; its sets are checked by the store.
    bool isUntouchedDraft() const;
    // The form knows its exercise (or failed to store a new one), the tags, the phases and the
    // settings have arrived, and the default phase is chosen: what the actions act on is there.
    bool firstLoadDone() const;
    bool discardable() const;
    // The Discard button: the new exercise goes with its configurations and sets, nothing is
    // stored, and the form closes. Does nothing unless discardable().
    Q_INVOKABLE void discard();
    // The same, awaitable; true when the draft was removed.
    QCoro::Task<bool> discardNew();
    const QStringList &selectedTagIds() const { return m_selectedTagIds; }
    // Appends the id when it is not chosen, else removes it; true when it is chosen afterwards.
    Q_INVOKABLE bool toggleTag(const QString &tagId);
    QVariantList tags() const;
    QVariantList phases() const;
    QString selectedPhaseId() const { return m_selectedPhaseId; }
    Q_INVOKABLE void selectPhase(const QString &phaseId);
    QString imagePath() const { return m_imagePath; }
    void setImagePath(const QString &path);

    // The clipboard: a phase configuration by id and the phase that was selected when copying.
    QString copiedConfigId() const { return m_copiedConfigId; }
    QString copiedFromPhaseId() const { return m_copiedFromPhaseId; }
    void setClipboard(const QString &configId, const QString &fromPhaseId);
    bool copyEnabled() const;
    bool pasteEnabled() const;

    // The set buttons, copy, paste and the photo box.
    Q_INVOKABLE void addSet(const QString &setTypeCode);
    Q_INVOKABLE void copySets();
    Q_INVOKABLE void pasteSets();
    // Pushes the exercise's records and progress (a saved exercise only).
    Q_INVOKABLE void openProgress();
    Q_INVOKABLE void selectPhoto();

    // Writes the exercise row and its tags. Fails (and shows why under the name field) when the
    // store refuses the row. An exercise deleted meanwhile stays deleted: the form then closes
    // with a notice and this fails. A new exercise left untouched is removed instead.
    QCoro::Task<void> saveOnExit();
    // Closes this page without saving, if it is the top page.
    void close();
    // Back button: refuses, saves, then closes; stays open when the save fails.
    bool requestClose() override;
    // Asks the view to scroll to the sets after the next frame.
    void scrollToSets();

    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void exerciseChanged();
    void nameChanged();
    void descriptionChanged();
    void nameErrorChanged();
    void typeChanged();
    void loadUnitChanged();
    void languageChanged();
    void exerciseIdChanged();
    void tagsChanged();
    void phasesChanged();
    void selectedPhaseChanged();
    void clipboardChanged();
    void imagePathChanged();
    void scrollToSetsRequested();
    void draftChanged();

protected:
    void start() override;

private:
    friend QCoro::Task<void> createNewExercise(QPointer<ExerciseFormState>);
    friend QCoro::Task<void> loadTags(QPointer<ExerciseFormState>, QString);
    friend QCoro::Task<void> saveExercise(QPointer<ExerciseFormState>);
    friend QCoro::Task<bool> discardNewExercise(QPointer<ExerciseFormState>);
    void maybeSelectDefaultPhase();
    void applyExerciseId(const QString &id);
    void reportRoute();
    void retranslate();

    std::optional<db::Exercise> m_exercise;
    // Name and description (a new exercise starts with the default name), the name's message,
    // and the leave that writes them.
    FormDraft m_draft{FormDraft::NameEdit::ClearsError};
    ExerciseType m_selectedType = ExerciseType::reps;
    LoadUnit m_selectedLoadUnit = LoadUnit::none;
    QStringList m_selectedTagIds;
    QString m_selectedPhaseId;
    QString m_exerciseId;
    bool m_initialized = false;
    QString m_copiedConfigId;
    QString m_copiedFromPhaseId;
    QString m_imagePath;
    bool m_defaultPhaseQueued = false;
    bool m_createFailed = false;
    bool m_discarding = false;
    std::unique_ptr<db::Watch<QList<db::ExerciseTag>>> m_tagsWatch;
    std::unique_ptr<db::Watch<QList<db::Phase>>> m_phasesWatch;
    std::unique_ptr<McpActions> m_actions;
};

// The configuration of an exercise in a phase, inserted when it is missing; nothing when it
// still cannot be found.
QCoro::Task<std::optional<db::ExercisePhaseConfig>> getOrCreatePhaseConfig(db::AppDatabase *db, QString exerciseId,
                                                                           QString phaseId);

// The sixteen assistant actions of the form.
QList<McpAction> buildExerciseFormActions(ExerciseFormState *form);

} // namespace liftora
