#pragma once

#include "core/database/routine_records.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// The Routines route: every routine with its description, exercise count and estimated length;
// adding one (the editor opens on it), editing, deleting after a question and starting a
// workout from it. Its assistant actions are the `routines.*` ones.
class RoutinesScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY routinesChanged)
    // [{id, name, description, exercises, duration, startable}]
    Q_PROPERTY(QVariantList routines READ routines NOTIFY routinesChanged)

public:
    explicit RoutinesScreenState(QObject *parent = nullptr);
    ~RoutinesScreenState() override;

    bool loading() const;
    QVariantList routines() const;
    const QList<db::RoutineSummary> *summaries() const;

    // The add button: a new routine with the default name, then its editor.
    Q_INVOKABLE void addRoutine();
    Q_INVOKABLE void editRoutine(const QString &planId);
    // Asks first; a deleted routine leaves the list when it delivers again.
    Q_INVOKABLE void confirmDelete(const QString &planId);
    Q_INVOKABLE void startRoutine(const QString &planId);

    // A new routine named `name` (the default name when empty), its editor opened; its id.
    QCoro::Task<QString> createAndOpen(QString name, std::optional<QString> description);
    // Starts a workout from the routine and opens it; the workout's id.
    QCoro::Task<QString> startAndOpen(QString planId);
    void openEditor(const QString &planId, bool isNew);
    // "New routine" in the window's language.
    QString defaultName() const;
    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void routinesChanged();

protected:
    void start() override;

private:
    friend struct RoutinesScreenActions;
    void watchRoutines();
    QList<McpAction> buildActions();

    std::unique_ptr<db::Watch<QList<db::RoutineSummary>>> m_routines;
    QString m_watchedPhaseId;
    std::unique_ptr<McpActions> m_actions;
};

} // namespace liftora
