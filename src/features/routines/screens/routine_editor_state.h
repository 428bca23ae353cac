#pragma once

#include "catalogue/exercise_picker.h"
#include "core/database/routine_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "core/widgets/form_draft.h"
#include "core/widgets/row_drag.h"
#include "routine_rows_model.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// What the editor's exercise picker reads: the catalogue with its tags.
struct RoutineCatalogue {
    QList<db::Exercise> exercises;
    QList<db::ExerciseTag> tags;
    QHash<QString, QSet<QString>> tagIdsByExercise;
};

// The routine editor, a page above the shell (sub-route "routine_form"): name and description
// (written when the user leaves by the back button or the assistant saves, like the exercise
// form), the routine's exercises in order with their target sets, reps, rest and notes (written
// at once), added from the catalogue with search and tag chips, reordered by dragging (the sets
// editor's drag) and removed with a button or by dropping on the delete zone. A new routine left
// untouched is removed again. Its assistant actions are the `routine_form.*` ones.
class RoutineEditorState : public ScreenState, public SubRoutePage, public ClosablePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString planId READ planId WRITE setPlanId NOTIFY planIdChanged)
    // Opened by the add button on a routine it just created with the default name.
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY planIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY detailChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY detailChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY catalogueChanged)
    // [{id, name, color, selected}]
    Q_PROPERTY(QVariantList tags READ tags NOTIFY catalogueChanged)
    // "Add exercises": the catalogue exercises the filter leaves that the routine does not hold yet.
    Q_PROPERTY(ExercisePickerState *picker READ picker CONSTANT)
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY catalogueChanged)
    Q_PROPERTY(QQuickItem *deleteZone READ deleteZone WRITE setDeleteZone NOTIFY dragSetupChanged)
    Q_PROPERTY(QQuickItem *scrollFlickable READ scrollFlickable WRITE setScrollFlickable NOTIFY dragSetupChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(int draggingIndex READ draggingIndex NOTIFY dragChanged)
    Q_PROPERTY(bool deleteZoneHovered READ deleteZoneHovered NOTIFY deleteZoneHoveredChanged)
    // The drag as its rows follow it (ReorderableRows).
    Q_PROPERTY(RowDrag *drag READ drag CONSTANT)

public:
    explicit RoutineEditorState(QObject *parent = nullptr);
    ~RoutineEditorState() override;

    static constexpr const char *kRoute = "routine_form";
    static QString view();

    QString planId() const { return m_planId; }
    void setPlanId(const QString &id);
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew);
    bool loading() const { return !m_loaded; }
    QString name() const { return m_draft.name(); }
    void setName(const QString &name) { m_draft.setName(name); }
    QString description() const { return m_draft.description(); }
    void setDescription(const QString &description) { m_draft.setDescription(description); }
    QString nameError() const { return m_draft.nameError(); }
    QAbstractItemModel *rows() { return &m_rows; }
    const RoutineRowsModel &rowsModel() const { return m_rows; }
    int rowCount() const { return int(m_shown.size()); }
    // The routine's exercises as shown (the order of the last drag until the store has it).
    const QList<db::RoutineExercise> &shown() const { return m_shown; }
    QString searchText() const { return m_picker.searchText(); }
    void setSearchText(const QString &text) { m_picker.setSearchText(text); }
    QVariantList tags() const { return m_picker.tags(); }
    ExercisePickerState *picker() { return &m_picker; }
    // The exercises "Add exercises" offers, in the catalogue's order.
    const QList<db::Exercise> &addableExercises() const { return m_picker.shown(); }
    bool catalogueEmpty() const { return m_picker.catalogueEmpty(); }
    const RoutineCatalogue *catalogue() const;

    // Row gestures; rows are indexes into `rows`.
    Q_INVOKABLE void setSetsText(int row, const QString &text);
    Q_INVOKABLE void setRepsText(int row, const QString &text);
    // A picked rest; 0 means "not given" (the phase's rests).
    Q_INVOKABLE void pickRest(int row, int seconds);
    Q_INVOKABLE void setNotes(int row, const QString &notes);
    Q_INVOKABLE void removeExercise(int row);
    // The keyboard's reorder and delete of a focused row: Ctrl+Up/Down moves it by `step` (false
    // at either end, where nothing moves), Delete asks first and then removes it.
    Q_INVOKABLE bool moveBy(int row, int step);
    Q_INVOKABLE void askRemove(int row);
    Q_INVOKABLE void addExercise(const QString &exerciseId);
    Q_INVOKABLE void toggleTag(const QString &tagId) { m_picker.toggleTag(tagId); }

    // The drag, as in the sets editor.
    QQuickItem *deleteZone() const { return m_drag.deleteZone(); }
    void setDeleteZone(QQuickItem *zone);
    QQuickItem *scrollFlickable() const { return m_drag.scrollFlickable(); }
    void setScrollFlickable(QQuickItem *flickable);
    bool isDragging() const { return m_drag.isDragging(); }
    int draggingIndex() const { return m_drag.draggingIndex().value_or(-1); }
    bool deleteZoneHovered() const { return m_drag.deleteZoneHovered(); }
    RowDrag *drag() { return &m_drag; }
    Q_INVOKABLE void startDrag(int index);
    Q_INVOKABLE void pointerMoved(double x, double y, double windowHeight);
    // Release, drop and drag end in their order, for a drop at a window position.
    Q_INVOKABLE void finishDrag(double x, double y, int dropIndex);
    Q_INVOKABLE void endDrag();
    Q_INVOKABLE static int slotAt(double centerY, double pitch, int count);
    Q_INVOKABLE static int dropIndexForSlot(int oldIndex, int slot);

    // Moves the exercise shown at `from` to `to` (0-based) and stores the order.
    void moveExercise(int from, int to);
    // Writes all three targets of a row (nothing clears one); fails outside their limits.
    QCoro::Task<void> writeTargets(QString rowId, db::RoutineTargets targets);
    // Appends a catalogue exercise; the new row.
    QCoro::Task<db::WorkoutPlanExercise> appendExercise(QString exerciseId);
    // Waits until the routine has been read once (at once when it has).
    QCoro::Task<void> untilLoaded();

    // Writes name and description. Fails (and shows why under the name field) when the store
    // refuses the name. A routine deleted meanwhile stays deleted: the editor closes with a
    // notice and this fails. A new routine left untouched is removed instead.
    QCoro::Task<void> saveOnExit();
    // Closes this page without saving, if it is the top page.
    void close();
    bool requestClose() override;
    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void planIdChanged();
    void detailChanged();
    void loaded();
    void nameChanged();
    void descriptionChanged();
    void nameErrorChanged();
    void catalogueChanged();
    void dragSetupChanged();
    void dragChanged();
    void deleteZoneHoveredChanged();

protected:
    void start() override;

private:
    friend struct RoutineEditorRun;
    friend QList<McpAction> buildRoutineFormActions(RoutineEditorState *editor);
    void watchDetail();
    void onDetail();
    void rebuildRows();
    void writeRowTargets(int row, std::optional<qint64> sets, std::optional<qint64> reps, std::optional<qint64> rest);
    bool isUntouchedDraft() const;
    void reportRoute();

    QString m_planId;
    bool m_isNew = false;
    bool m_loaded = false;
    bool m_missing = false;
    // Name and description as first read, the name's message, and the leave that writes them.
    FormDraft m_draft{FormDraft::NameEdit::KeepsError};
    std::unique_ptr<db::Watch<std::optional<db::RoutineDetail>>> m_detail;
    std::unique_ptr<db::Watch<RoutineCatalogue>> m_catalogue;
    QList<db::RoutineExercise> m_shown;
    std::optional<QStringList> m_localOrder;
    RoutineRowsModel m_rows;
    ExercisePickerState m_picker;
    RowDrag m_drag;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
};

// The assistant actions of the editor.
QList<McpAction> buildRoutineFormActions(RoutineEditorState *editor);

} // namespace liftora
