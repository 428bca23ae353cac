/*
 * Keeps the banner's properties in step with two bridge entries and a language. Every source of
 * change, an entry's signal, a new language or a new attachment, ends in refresh, which recomputes
 * the label and emits the one signal that all properties share. When QML creates the object,
 * componentComplete finds the sources through the engine's scope; otherwise attach and
 * setLocalizations supply them.
 */
#include "ai_control_banner_state.h"

#include "mcp_log.h"

#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"

#include <QQmlEngine>

namespace liftora {

AiControlBannerState::AiControlBannerState(QObject *parent) : QObject(parent) {}

void AiControlBannerState::attach(McpConnectedEntry *connected, McpExecutingActionEntry *executing)
{
    // Without this, a replaced entry would go on triggering refresh.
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

void AiControlBannerState::componentComplete()
{
    // Returning here also leaves the language unfollowed, so whoever attached the entries calls
    // setLocalizations as well.
    if (m_connected || m_executing)
        return; // attached by whoever created it
    // In the window: follow the application's entries and its language.
    AppScope *scope = AppScope::fromEngine(qmlEngine(this));
    if (!scope)
        return;
    LanguageController *language = scope->languageController();
    m_localizations = language->localizations();
    connect(language, &LanguageController::languageChanged, this,
            [this, language] { setLocalizations(language->localizations()); });
    attach(scope->mcpConnectedProvider(), scope->mcpExecutingActionProvider());
}

void AiControlBannerState::refresh()
{
    QString label;
    // Both checks are needed: the entry may be gone, and its value is empty while no action runs.
    if (m_executing && m_executing->value()) {
        const McpExecution &execution = *m_executing->value();
        // The id is the fallback, shown if the action has no label function or if that function
        // throws.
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
