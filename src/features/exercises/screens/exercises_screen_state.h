#pragma once

#include "exercise_list_model.h"

#include "core/database/watch.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"

#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The exercises route: the live list of exercises, the form for a new or an existing one, the
// delete confirmation and the three `exercises.*` assistant actions.
class ExercisesScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // "loading" until the first result, then "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(ExerciseListModel *model READ model CONSTANT)
public:
    explicit ExercisesScreenState(QObject *parent = nullptr);
    ~ExercisesScreenState() override;

    QString status() const;
    QString errorText() const;
    ExerciseListModel *model() { return &m_model; }
    const QList<McpAction> &actions() const;

    // Pushes the form: for the exercise in that row, or for a new exercise with row -1.
    Q_INVOKABLE void openExerciseForm(int row = -1);
    // Asks before soft-deleting the exercise in that row.
    Q_INVOKABLE void confirmDelete(int row);

    // The form for `exercise`, or for a new exercise.
    void openExerciseFormFor(const std::optional<db::Exercise> &exercise);

    static QUrl formView();

Q_SIGNALS:
    void statusChanged();

protected:
    void start() override;

private:
    QList<McpAction> buildActions();

    ExerciseListModel m_model;
    std::unique_ptr<db::Watch<QList<db::Exercise>>> m_watch;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
