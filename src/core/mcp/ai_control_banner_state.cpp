#include "ai_control_banner_state.h"

#include "mcp_log.h"

namespace liftora {

AiControlBannerState::AiControlBannerState(QObject *parent) : QObject(parent) {}

void AiControlBannerState::attach(McpConnectedEntry *connected, McpExecutingActionEntry *executing)
{
    if (m_connected)
        disconnect(m_connected, nullptr, this, nullptr);
    if (m_executing)
        disconnect(m_executing, nullptr, this, nullptr);
    m_connected = connected;
    m_executing = executing;
    if (connected)
        connect(connected, &McpEntryBase::changed, this, &AiControlBannerState::refresh);
    if (executing)
        connect(executing, &McpEntryBase::changed, this, &AiControlBannerState::refresh);
    refresh();
}

void AiControlBannerState::setLocalizations(AppLocalizations localizations)
{
    if (localizations == m_localizations)
        return;
    m_localizations = localizations;
    refresh();
}

void AiControlBannerState::componentComplete() {}

void AiControlBannerState::refresh()
{
    QString label;
    if (m_executing && m_executing->value()) {
        const McpExecution &execution = *m_executing->value();
        label = execution.action.id;
        if (execution.action.label) {
            try {
                label = execution.action.label(m_localizations, execution.params);
            } catch (const std::exception &e) {
                // A label that trips over odd parameters still leaves the banner readable.
                qCWarning(lcMcp) << "label of" << execution.action.id << "failed:" << e.what();
            }
        }
    }
    m_actionLabel = label;
    Q_EMIT changed();
}

} // namespace liftora
