#pragma once

#include "core/constants/tag_color.h"
#include "core/database/records.h"
#include "core/mcp/mcp_actions.h"
#include "core/widgets/name_color_dialog_state.h"
#include "core/widgets/name_color_list_state.h"

#include <QColor>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// The add-or-edit dialog of a phase.
class PhaseDialogState : public NameColorDialogState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the phases screen")

public:
    PhaseDialogState(AppScope *scope, std::optional<db::Phase> phase, QObject *parent = nullptr);
    QString title() const override;

protected:
    QCoro::Task<bool> store(QString name, TagColor color) override;
    QString deletedElsewhereNotice() const override;

private:
    std::optional<db::Phase> m_phase;
};

// The phases screen: the live phases in order with the active one marked, the add-or-edit
// dialog, deletion with a confirmation (never of the last phase), the sub-route "phases" and the
// five `phases.*` assistant actions.
class PhasesScreenState : public NameColorListState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY phasesChanged)
    // [{id, name, tileColor, active}] in list order.
    Q_PROPERTY(QVariantList phases READ phasesModel NOTIFY phasesChanged)
    Q_PROPERTY(int count READ count NOTIFY phasesChanged)

public:
    explicit PhasesScreenState(QObject *parent = nullptr);
    ~PhasesScreenState() override;

    static constexpr const char *kRoute = "phases";
    // The colour a tile shows: the matching colour, else cyan's value.
    static QColor tileColor(std::optional<qint64> stored);

    bool loading() const;
    QVariantList phasesModel() const;
    int count() const { return int(phaseList().size()); }
    const QList<db::Phase> &phaseList() const;
    // The phase that counts as active (the chosen one, else the first); empty without phases.
    QString activePhaseId() const;

    // Opens the add dialog (empty id) or the edit dialog of that phase.
    Q_INVOKABLE void showPhaseDialog(const QString &phaseId);
    // The delete button of a card: refuses the last phase, else asks first.
    Q_INVOKABLE void confirmDelete(const QString &phaseId);
    // The confirmation's delete button: deletes, then closes the confirmation.
    Q_INVOKABLE void deleteConfirmed(const QString &phaseId);
    // "Set as active", without waiting.
    Q_INVOKABLE void setActivePhase(const QString &phaseId);

    // The dialog that showPhaseDialog() opened (C++ callers and tests).
    PhaseDialogState *openPhaseDialog(std::optional<db::Phase> phase);
    // The confirmation's delete, awaitable.
    QCoro::Task<void> deletePhaseFromDialog(QString phaseId);

Q_SIGNALS:
    void phasesChanged();

protected:
    void start() override;

private:
    QList<McpAction> buildActions();
    bool deleteDialogShown(const QString &phaseId) const;

    std::unique_ptr<db::Watch<QList<db::Phase>>> m_phases;
    bool m_deleting = false;
};

} // namespace liftora
