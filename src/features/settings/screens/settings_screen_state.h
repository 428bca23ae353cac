#pragma once

#include "core/database/records.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "data_card_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// The settings route: theme, language, units and the active phase, each changed at once; the
// way to the tags and phases screens; the seven `settings.*` assistant actions of those and the
// data card's (dataCardActions()).
class SettingsScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // Segment indices: theme system/light/dark; language EN/DE/FR (-1: a stored code that is none
    // of them); weight kg/lbs; distance km/m/mi/ft.
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY preferencesChanged)
    Q_PROPERTY(int languageIndex READ languageIndex NOTIFY preferencesChanged)
    Q_PROPERTY(int weightUnitIndex READ weightUnitIndex NOTIFY preferencesChanged)
    Q_PROPERTY(int distanceUnitIndex READ distanceUnitIndex NOTIFY preferencesChanged)
    // "Track effort (RPE)": 0 off, 1 on.
    Q_PROPERTY(int trackEffortIndex READ trackEffortIndex NOTIFY preferencesChanged)
    // The phase the active-phase card shows; hasPhases is false while no list arrived or it is empty.
    Q_PROPERTY(bool hasPhases READ hasPhases NOTIFY phasesChanged)
    Q_PROPERTY(QString activePhaseName READ activePhaseName NOTIFY phasesChanged)
    // The data card's state, so that the assistant's backup actions show on the card.
    Q_PROPERTY(liftora::DataCardState *dataCard READ dataCard WRITE setDataCard NOTIFY dataCardChanged)

public:
    explicit SettingsScreenState(QObject *parent = nullptr);
    ~SettingsScreenState() override;

    static const QStringList &themeModes(); // system, light, dark
    static const QStringList &languageCodes(); // en, de, fr

    int themeIndex() const;
    int languageIndex() const;
    int weightUnitIndex() const;
    int distanceUnitIndex() const;
    int trackEffortIndex() const;
    bool hasPhases() const;
    QString activePhaseName() const;
    // The phase that counts as active: the chosen one while it is listed, else the first.
    QString resolvedActivePhaseId() const;

    // The segments and the card buttons; the setters run without being waited for.
    Q_INVOKABLE void chooseTheme(int index);
    Q_INVOKABLE void chooseLanguage(int index);
    Q_INVOKABLE void chooseWeightUnit(int index);
    Q_INVOKABLE void chooseDistanceUnit(int index);
    Q_INVOKABLE void chooseTrackEffort(int index);
    Q_INVOKABLE void showPhaseSelector();
    Q_INVOKABLE void openPhases();
    Q_INVOKABLE void openTags();
    Q_INVOKABLE void openAbout();

    // The sheet, awaitable: the chosen phase id, or nothing when it was dismissed.
    QCoro::Task<std::optional<QString>> selectActivePhase();

    const QList<McpAction> &actions() const;

    DataCardState *dataCard() const { return m_dataCard; }
    void setDataCard(DataCardState *card);

Q_SIGNALS:
    void preferencesChanged();
    void phasesChanged();
    void dataCardChanged();

protected:
    void start() override;

private:
    QList<McpAction> buildActions();

    std::unique_ptr<db::Watch<QList<db::Phase>>> m_phases;
    std::unique_ptr<McpActions> m_settingsActions;
    QPointer<DataCardState> m_dataCard;
};

// The assistant's actions of the data card, listed after the settings screen's own seven:
// `settings.export_backup` and `settings.restore_backup`.
QList<McpAction> dataCardActions(QPointer<SettingsScreenState> screen);

} // namespace liftora
