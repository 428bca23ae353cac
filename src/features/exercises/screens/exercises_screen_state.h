#pragma once

#include "exercise_list_model.h"

#include "core/database/watch.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"

#include <QStringList>
#include <QVariantList>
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
    // The search and tag chips above the list (the same control as the workout's picker):
    // the text, the tags [{id, name, color, selected}], and whether they leave no exercise.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(QVariantList tags READ tags NOTIFY filterChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY filterChanged)
public:
    explicit ExercisesScreenState(QObject *parent = nullptr);
    ~ExercisesScreenState() override;

    QString status() const;
    QString errorText() const;
    ExerciseListModel *model() { return &m_model; }
    const QList<McpAction> &actions() const;

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QVariantList tags() const;
    bool noMatch() const;
    Q_INVOKABLE void toggleTag(const QString &tagId);

    // Pushes the form: for the exercise in that row, or for a new exercise with row -1.
    Q_INVOKABLE void openExerciseForm(int row = -1);
    // Pushes the built-in library's page.
    Q_INVOKABLE void openLibrary();
    // Asks before soft-deleting the exercise in that row.
    Q_INVOKABLE void confirmDelete(int row);

    // The form for `exercise`, or for a new exercise.
    void openExerciseFormFor(const std::optional<db::Exercise> &exercise);

    static QUrl formView();

Q_SIGNALS:
    void statusChanged();
    void filterChanged();

protected:
    void start() override;

private:
    QList<McpAction> buildActions();

    ExerciseListModel m_model;
    std::unique_ptr<db::Watch<QList<db::Exercise>>> m_watch;
    struct TagData {
        QList<db::ExerciseTag> tags;
        QList<db::ExerciseTagAssignment> assignments;
    };
    std::unique_ptr<db::Watch<TagData>> m_tags;
    QString m_search;
    QStringList m_selectedTags;
    void applyFilter();
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
