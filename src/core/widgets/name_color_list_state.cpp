/*
 * Shared ground for screens that list named, coloured rows: it reports the sub-route, holds the
 * registered actions, opens the add-or-edit dialog, and reads and builds the JSON those actions
 * exchange. startReporting() stores the scope that reportSubRoute() later passes on. A dialog
 * given to showDialog() belongs to the coroutine waiting for its answer, which deletes it
 * afterwards.
 */
#include "name_color_list_state.h"

#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "name_color_dialog_state.h"

#include <QPointer>
#include <QQmlEngine>

namespace liftora {

namespace {
const QString kDialogView = QStringLiteral("qrc:/qt/qml/Liftora/core/widgets/NameColorDialog.qml");

// Both parameters are taken by value, so they live in the coroutine's frame until the answer
// comes. deleteLater() puts the deletion off to the event loop, because the dialog's submit() can
// still use its members after answering the host.
QCoro::Task<void> releaseWhenClosed(Pending<QVariant>::Awaiter answer, QPointer<QObject> dialog)
{
    co_await answer;
    if (dialog)
        dialog->deleteLater();
}
} // namespace

NameColorListState::NameColorListState(const char *route, QString title, QObject *parent)
    : ScreenState(parent), SubRoutePage(route), m_title(std::move(title))
{}

NameColorListState::~NameColorListState()
{
    // The actions go first, while the screen is still whole.
    m_actions.reset();
}

const QList<McpAction> &NameColorListState::actions() const
{
    // The function returns a reference, so the empty list used before registerActions() has to
    // outlive the call.
    static const QList<McpAction> none;
    return m_actions ? m_actions->actions() : none;
}

AppScope *NameColorListState::container() const
{
    return m_container;
}

void NameColorListState::startReporting()
{
    m_container = scope();
    connect(scope()->languageController(), &LanguageController::languageChanged, this,
            &NameColorListState::scheduleSubRouteReport);
    scheduleSubRouteReport();
}

void NameColorListState::registerActions(QList<McpAction> actions)
{
    m_actions = std::make_unique<McpActions>(scope()->mcpActionRegistryProvider());
    m_actions->setActions(std::move(actions));
}

void NameColorListState::scheduleSubRouteReport()
{
    // After the frame that shows the screen, and only while it still exists.
    if (m_reportQueued)
        return;
    // Several requests before the event loop turns lead to one report.
    m_reportQueued = true;
    QMetaObject::invokeMethod(this, &NameColorListState::reportSubRoute, Qt::QueuedConnection);
}

void NameColorListState::reportSubRoute()
{
    // Cleared before the report, so a request arriving during it queues a new one.
    m_reportQueued = false;
    showSubRoute(m_container, m_title);
}

const QStringList &NameColorListState::colorNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const auto &entry : kTagColors)
            out << QString::fromLatin1(entry.name);
        return out;
    }();
    return names;
}

std::optional<TagColor> NameColorListState::parseColor(const McpJson &value)
{
    // get<std::string>() throws on any other JSON type, so a number or null is answered with
    // nullopt first.
    if (!value.is_string())
        return std::nullopt;
    return tagColorFromName(QString::fromStdString(value.get<std::string>()));
}

QColor NameColorListState::tileColorOr(std::optional<qint64> stored, QRgb fallback)
{
    const auto color = tagColorFromValue(stored);
    return QColor::fromRgba(color ? value(*color) : fallback);
}

void NameColorListState::showDialog(NameColorDialogState *dialog, const QString &kind)
{
    // Without this the QML engine could claim a parentless object and garbage-collect it while C++
    // still uses it.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    DialogRequest request;
    request.kind = kind;
    // NameColorDialogState::isShown() reads the "state" key back as a QObject pointer and compares
    // it with itself, so key and type must match there.
    request.data = {{QStringLiteral("view"), kDialogView},
                    {QStringLiteral("state"), QVariant::fromValue<QObject *>(dialog)}};
    // Dropping the task does not stop it: a QCoro coroutine starts at once and runs on without its
    // handle.
    auto task = releaseWhenClosed(scope()->dialogHost()->show(std::move(request)), dialog);
    Q_UNUSED(task)
}

QString NameColorListState::colorNameOrUnknown(std::optional<qint64> stored)
{
    const auto color = tagColorFromValue(stored);
    return color ? name(*color) : QStringLiteral("unknown");
}

std::pair<std::string, McpParamCheck> NameColorListState::nameCheck(const char *actionId)
{
    return nonBlankParam("name", QStringLiteral("%1 requires a non-empty \"name\".").arg(QLatin1String(actionId)));
}

QString NameColorListState::givenName(const McpJson &params)
{
    // at() throws when "name" is absent, so the parameters should have passed nameCheck() before.
    return QString::fromStdString(params.at("name").get<std::string>());
}

// A missing colour becomes JSON null, which parseColor() turns into nullopt.
McpJson NameColorListState::colorParam(const McpJson &params)
{
    const auto it = params.find("color");
    return it == params.end() ? McpJson() : *it;
}

McpJson NameColorListState::rowResult(const char *idKey, const QString &id, const QString &name)
{
    McpJson result = McpJson::object();
    result[idKey] = toMcpJson(id);
    result["name"] = toMcpJson(name);
    return result;
}

void NameColorListState::noRowNamed(const QString &wanted, const QStringList &names, const char *noun)
{
    // One arg() call fills all three places in a single pass, so a row name containing "%3" is
    // quoted as it is.
    throw Exception(QStringLiteral("No %1 named \"%2\". Available: %3.")
                        .arg(QLatin1String(noun), wanted, names.join(QStringLiteral(", "))));
}

} // namespace liftora
