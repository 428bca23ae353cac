#pragma once

#include "catalogue/exercise_picker.h"
#include "core/database/workout_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/navigator.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"
#include "features/workout/workout_logic.h"
#include "workout_rows_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The running workout, a page above the shell (sub-route "workout_session"): its name, the time
// since it started, one card per exercise with a row per set (target greyed, what was done,
// a check button), sets and exercises added for this workout only, notes, the rest timer started
// by checking a set, finishing with a summary and discarding after a question. Its assistant
// actions are the `workout_session.*` ones.
class WorkoutSessionState : public ScreenState, public SubRoutePage, public ClosablePage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString decimalPoint READ decimalPoint NOTIFY formatChanged)
    // After finishing: the summary shown in place of the rows.
    Q_PROPERTY(bool finished READ finished NOTIFY summaryChanged)
    Q_PROPERTY(QString summaryDuration READ summaryDuration NOTIFY summaryChanged)
    Q_PROPERTY(int summarySets READ summarySets NOTIFY summaryChanged)
    Q_PROPERTY(QString summaryVolume READ summaryVolume NOTIFY summaryChanged)
    Q_PROPERTY(QStringList summaryRecords READ summaryRecords NOTIFY summaryChanged)
    // "Add exercise": the catalogue exercises not yet in the workout.
    Q_PROPERTY(ExercisePickerState *picker READ picker CONSTANT)
    // Why there is nothing to add: "" (there is), "catalogueEmpty" or "allAdded".
    Q_PROPERTY(QString addableHint READ addableHint NOTIFY addableChanged)
    // The "Add exercise" picker is open; a back request (Escape, back button) closes it first.
    Q_PROPERTY(bool pickerOpen READ pickerOpen WRITE setPickerOpen NOTIFY pickerOpenChanged)
    // What each exercise's card shows above its sets, by exercise id: {name, symbol, lastTime}.
    Q_PROPERTY(QVariantMap heads READ heads NOTIFY headsChanged)

public:
    explicit WorkoutSessionState(QObject *parent = nullptr);
    ~WorkoutSessionState() override;

    static constexpr const char *kRoute = "workout_session";
    static QString view();

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    bool loading() const { return !m_detail.has_value(); }
    QString name() const;
    QString notes() const;
    QString elapsedText() const;
    QAbstractItemModel *rows() { return &m_rows; }
    const WorkoutRowsModel &rowsModel() const { return m_rows; }
    QString decimalPoint() const { return QString(format().decimalPoint); }
    bool finished() const { return m_finished; }
    QString summaryDuration() const { return m_summaryDuration; }
    int summarySets() const { return m_summarySets; }
    QString summaryVolume() const { return m_summaryVolume; }
    QStringList summaryRecords() const { return m_summaryRecords; }
    ExercisePickerState *picker() { return &m_picker; }
    QString addableHint() const;
    bool pickerOpen() const { return m_pickerOpen; }
    void setPickerOpen(bool open);
    bool requestClose() override;
    QVariantMap heads() const { return m_heads; }
    const std::optional<db::WorkoutDetail> &detail() const { return m_detail; }
    workout::NumberFormat format() const;
    AppLocalizations localizations() const;

    // Gestures of the view. Rows are indexes into `rows`.
    Q_INVOKABLE void setPrimaryText(int row, const QString &text);
    Q_INVOKABLE void setLoadText(int row, const QString &text);
    Q_INVOKABLE void pickSeconds(int row, int seconds);
    Q_INVOKABLE void toggleCompleted(int row);
    // The set's kind, in turn: working, warm-up, drop, failure.
    Q_INVOKABLE void cycleSetKind(int row);
    // The effort typed (1 to 10, halves allowed; empty: none); refused text writes nothing.
    Q_INVOKABLE void setRpeText(int row, const QString &text);
    Q_INVOKABLE void addSet(const QString &exerciseId);
    Q_INVOKABLE void removeSet(const QString &setId);
    Q_INVOKABLE void addExercise(const QString &exerciseId);
    Q_INVOKABLE void rename(const QString &name);
    Q_INVOKABLE void setNotes(const QString &notes);
    Q_INVOKABLE void finish();
    // Asks first; yes discards and closes the page.
    Q_INVOKABLE void confirmDiscard();
    // The summary's button: closes the page.
    Q_INVOKABLE void close();
    // Leaves the workout (it stays unfinished) for the Exercises route, where the catalogue is made.
    Q_INVOKABLE void openExercises();

    // Awaitable forms for the actions and tests.
    QCoro::Task<void> load();
    QCoro::Task<bool> setCompleted(int row, bool completed);
    QCoro::Task<void> writeValues(int row);
    QCoro::Task<void> writeKind(int row);
    QCoro::Task<void> finishWorkout();
    QCoro::Task<void> discardWorkout();
    // The rest after the set of `row`: the plan's rest that follows it, else 90 s.
    int restSecondsAfter(int row) const;
    // The row of set `number` of an exercise, or -1.
    int rowOf(const QString &exerciseId, int number) const;

    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void sessionIdChanged();
    void loadedChanged();
    void nameChanged();
    void notesChanged();
    void elapsedChanged();
    void formatChanged();
    void summaryChanged();
    void addableChanged();
    void headsChanged();
    void pickerOpenChanged();

protected:
    void start() override;

private:
    friend struct WorkoutSessionActions;
    void scheduleSubRouteReport();
    void reportSubRoute();
    void rebuildRows();
    WorkoutRow makeRow(const db::WorkoutExercise &entry, qsizetype index) const;
    // The stored values of a set and its exercise, by row.
    db::WorkoutSet *setAt(int row);
    const db::WorkoutExercise *exerciseAt(int row) const;
    QCoro::Task<void> reloadCatalogue();
    QList<McpAction> buildActions();

    QString m_sessionId;
    std::optional<db::WorkoutDetail> m_detail;
    WorkoutRowsModel m_rows;
    ExercisePickerState m_picker;
    QVariantMap m_heads;
    QTimer m_clock;
    bool m_finished = false;
    QString m_summaryDuration;
    int m_summarySets = 0;
    QString m_summaryVolume;
    QStringList m_summaryRecords;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
    bool m_reportQueued = false;
    bool m_pickerOpen = false;
};

} // namespace liftora
