/*
 * Holds the index of the top-level screen and publishes it as a route. Taps and the `app.navigate`
 * action both end in navigate(), which moves the index, signals the bindings and queues a report;
 * reportRoute() then writes the route to the scope's provider from the event loop. start() uses
 * the scope unchecked, so the scope has to be there by then, and the action list is empty until it
 * has run.
 */
#include "app_shell_state.h"

#include "core/common/exception.h"
#include "core/diagnostics/startup_trace.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/navigator.h"
#include "core/navigation/routes.h"
#include "core/providers/app_scope.h"

#include <QCoreApplication>

namespace liftora {

namespace {
QString routeTitleFor(const QString &route, const AppLocalizations &l10n)
{
    return routes::title(route, l10n);
}

QString routeList()
{
    return AppShellState::routeIds().join(QStringLiteral(", "));
}

// Both parameters are taken by value so that they live in the coroutine's frame. `route` is read
// without a check because buildActions() wraps this in withParamChecks().
QCoro::Task<McpJson> runNavigate(QPointer<AppShellState> shell, McpJson params)
{
    const QString route = QString::fromStdString(params.at("route").get<std::string>());
    // A route that is not in the list gives -1, which navigate() ignores.
    const qsizetype index = AppShellState::routeIds().indexOf(route);
    if (shell && shell->scope()) {
        // Everything stacked above the shell goes, without saving pending edits.
        shell->scope()->dialogHost()->dismissAll();
        shell->scope()->navigator()->popToFirst();
        shell->navigate(int(index));
    }
    McpJson result = McpJson::object();
    result["route"] = route.toStdString();
    co_return result;
}
} // namespace

AppShellState::AppShellState(QObject *parent) : ScreenState(parent) {}

AppShellState::~AppShellState() = default;

const QStringList &AppShellState::routeIds()
{
    // Read from the route table once; m_currentIndex counts in this list's order.
    static const QStringList ids = routes::topLevelIds();
    return ids;
}

QString AppShellState::layoutForWidth(double width)
{
    // A width on a boundary belongs to the wider layout: 899.5 is narrow, 900 collapsed, 1200
    // expanded.
    if (width < 900)
        return QStringLiteral("narrow");
    if (width < 1200)
        return QStringLiteral("collapsed");
    return QStringLiteral("expanded");
}

QVariantList AppShellState::entries()
{
    QVariantList out;
    for (const Route &r : routes::topLevel())
        out << QVariantMap{{QStringLiteral("view"), r.view},
                           {QStringLiteral("symbol"), r.symbol},
                           {QStringLiteral("activeSymbol"), r.activeSymbol}};
    return out;
}

QStringList AppShellState::titles() const
{
    // Without a scope the titles are English, so the list still has one entry per route and
    // title() can index it.
    const AppLocalizations l10n =
        scope() ? scope()->languageController()->localizations() : AppLocalizations(AppLocalizations::Language::En);
    QStringList out;
    for (const QString &id : routeIds())
        out << routeTitleFor(id, l10n);
    return out;
}

void AppShellState::start()
{
    startup::markOnce("shell started");
    connect(scope()->languageController(), &LanguageController::languageChanged, this, [this] {
        Q_EMIT titlesChanged();
        scheduleRouteReport();
    });
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(buildActions());
    // Bindings that read the titles while there was no scope hold the English ones; this makes
    // them read again.
    Q_EMIT titlesChanged();
    scheduleRouteReport();
}

const QList<McpAction> &AppShellState::actions() const
{
    // Static, because the caller gets a reference that must outlive this call.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

void AppShellState::navigate(int index)
{
    // Keeps m_currentIndex within the list, which routeId() and title() index without a check of
    // their own.
    if (index < 0 || index >= routeIds().size())
        return;
    if (index != m_currentIndex) {
        m_currentIndex = index;
        Q_EMIT currentIndexChanged();
        Q_EMIT titlesChanged();
    }
    // Queued for an unchanged index too, so navigating to the current route publishes it again.
    scheduleRouteReport();
}

void AppShellState::scheduleRouteReport()
{
    // After the frame that shows the change, and only while the shell still exists.
    if (m_reportQueued)
        return;
    // Changes made before the event loop turns share one report: navigate(1) followed by
    // navigate(3) publishes only route 3, as the index is read when the report runs.
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &AppShellState::reportRoute, Qt::QueuedConnection);
}

void AppShellState::reportRoute()
{
    // Cleared before the value is set, so a change made in response can queue a report of its own.
    m_reportQueued = false;
    startup::markOnce("shell: route reported");
    if (scope())
        // In English, whatever the window's language: the assistant's side of the bridge is English
        // (descriptions, failures, the titles of pushed screens), so one screen has one name there.
        scope()->mcpCurrentRouteProvider()->setValue(
            McpAppState{routeId(), routeTitleFor(routeId(), AppLocalizations(AppLocalizations::Language::En))});
}

QList<McpAction> AppShellState::buildActions()
{
    McpAction navigateAction;
    navigateAction.id = QStringLiteral("app.navigate");
    navigateAction.description =
        QStringLiteral("Navigate the user to one of the top-level screens. Requires a \"route\" string parameter "
                       "matching one of the available route ids (see params_schema.route.enum). Returns the new "
                       "route id under \"route\".");
    // Filled in before the handler is made below, since withParamChecks() is handed this schema.
    navigateAction.paramsSchema["route"] = McpAction::param(
        QStringLiteral("string"), true,
        QStringLiteral("The target top-level route to switch to. Must be one of the ids listed in the enum."),
        routeIds());
    navigateAction.label = [](const AppLocalizations &l10n, const McpJson &params) {
        const auto it = params.find("route");
        // The label copes with a missing or non-string route by falling back to the plain
        // "Navigate".
        if (it != params.end() && it->is_string()) {
            const QString route = QString::fromStdString(it->get<std::string>());
            return l10n.translate("AppShell", QT_TRANSLATE_NOOP("AppShell", "Navigate to %1"))
                .arg(routeTitleFor(route, l10n));
        }
        return l10n.translate("AppShell", QT_TRANSLATE_NOOP("AppShell", "Navigate"));
    };
    // The handler may be called after the shell is gone; the guarded pointer is then null, where a
    // captured `this` would dangle.
    QPointer<AppShellState> self(this);
    navigateAction.handler = withParamChecks(
        navigateAction.paramsSchema,
        {requiredParam(
            "route",
            QStringLiteral("app.navigate requires a \"route\" string parameter (one of: %1).").arg(routeList()),
            QStringLiteral("Unknown route \"%1\". Must be one of: ") + routeList() + u'.')},
        [self](McpJson params) { return runNavigate(self, std::move(params)); });
    return {navigateAction};
}

} // namespace liftora
