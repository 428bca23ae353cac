/*
 * Supplies the texts, rows and links of a page about the application, computed afresh at each read
 * from the build constants and the current translation. Nothing translated is stored, so a change
 * of language needs just the textsChanged signal for the view to read again. The addresses handed
 * out in the rows come back through openLink(), which compares them with the same build constants
 * before a browser is started.
 */
#include "about_screen_state.h"

#include "core/auth/browser_launcher.h"
#include "core/config/build_info.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"

#include <QCoreApplication>
#include <QUrl>

namespace liftora {

namespace {

// QVariantMap sorts by key, so the view has to read these entries by name and not by position.
QVariantMap row(const char *key1, const QString &value1, const char *key2, const QString &value2)
{
    return {{QString::fromLatin1(key1), value1}, {QString::fromLatin1(key2), value2}};
}

} // namespace

// The launcher exists from construction on, so openLink() doesn't depend on start() having run.
AboutScreenState::AboutScreenState(QObject *parent)
    : ScreenState(parent), SubRoutePage(kRoute), m_launcher(std::make_unique<DesktopBrowserLauncher>())
{}

// Defined here because the header only forward-declares BrowserLauncher, and unique_ptr needs the
// complete type to delete it.
AboutScreenState::~AboutScreenState() = default;

void AboutScreenState::start()
{
    // Held in a QPointer, which reads null if the scope is destroyed before the queued
    // reportSubRoute() runs.
    m_providerContainer = scope();
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &AboutScreenState::textsChanged);
    // After the frame that shows the page, and only while it still exists.
    QMetaObject::invokeMethod(this, &AboutScreenState::reportSubRoute, Qt::QueuedConnection);
    Q_EMIT textsChanged();
}

void AboutScreenState::reportSubRoute()
{
    // Passes the plain English name and not title(), so the reported name doesn't vary with the
    // window's language.
    showSubRoute(m_providerContainer, QStringLiteral("About Liftora"));
}

QString AboutScreenState::title() const
{
    return QCoreApplication::translate("AboutScreen", "About Liftora");
}

QString AboutScreenState::versionText() const
{
    return QCoreApplication::translate("AboutScreen", "Version %1").arg(buildinfo::version());
}

QString AboutScreenState::summary() const
{
    return QCoreApplication::translate(
        "AboutScreen", "A training planner for strength and fitness: exercises, sets and training phases, "
                       "stored on this computer and synchronised with your account.");
}

QString AboutScreenState::licenceText() const
{
    // This identifier marks a build without a public licence and gets a sentence of its own
    // instead of being shown as a licence name.
    if (buildinfo::licence() == QLatin1String("LicenseRef-proprietary"))
        return QCoreApplication::translate("AboutScreen", "Liftora: all rights reserved.");
    return QCoreApplication::translate("AboutScreen", "Liftora is licensed under %1.").arg(buildinfo::licence());
}

QString AboutScreenState::copyrightText() const
{
    return QStringLiteral("© ") + buildinfo::copyright();
}

QVariantList AboutScreenState::buildRows() const
{
    QString qt = buildinfo::qtRuntimeVersion();
    // The build version is added only when it differs: runtime A and build B give "A (built with
    // B)", equal versions give just "A".
    if (buildinfo::qtBuildVersion() != qt)
        qt = QCoreApplication::translate("AboutScreen", "%1 (built with %2)").arg(qt, buildinfo::qtBuildVersion());
    return {
        row("label", QStringLiteral("Qt"), "value", qt),
        row("label", QCoreApplication::translate("AboutScreen", "Compiler"), "value", buildinfo::compiler()),
        row("label", QCoreApplication::translate("AboutScreen", "Build flavour"), "value",
            QStringLiteral("%1, %2").arg(buildinfo::flavorName(), buildinfo::buildType())),
    };
}

QVariantList AboutScreenState::links() const
{
    return {
        row("label", QCoreApplication::translate("AboutScreen", "Website"), "url", buildinfo::homepage()),
        row("label", QCoreApplication::translate("AboutScreen", "Help and feedback"), "url", buildinfo::issuesUrl()),
    };
}

QVariantList AboutScreenState::licences() const
{
    QVariantList out;
    for (const ThirdPartyComponent &component : buildinfo::thirdParty()) {
        // Any value other than exactly "built in" is shown as linked.
        const QString use = component.use == QLatin1String("built in")
                                ? QCoreApplication::translate("AboutScreen", "built in")
                                : QCoreApplication::translate("AboutScreen", "linked");
        // The trim removes the space left at the end when a component has no version.
        QVariantMap entry =
            row("name", (component.name + QLatin1Char(' ') + component.version).trimmed(), "url", component.url);
        entry.insert(QStringLiteral("detail"), QStringLiteral("%1 · %2").arg(component.licence, use));
        out.append(entry);
    }
    return out;
}

bool AboutScreenState::openLink(const QString &url)
{
    // The comparison is exact, so an address differing by as little as a final slash is refused.
    bool known = url == buildinfo::homepage() || url == buildinfo::issuesUrl();
    for (const ThirdPartyComponent &component : buildinfo::thirdParty())
        known = known || url == component.url;
    if (!known || !m_launcher)
        return false;
    return m_launcher->openUrl(QUrl(url));
}

// Takes ownership and destroys the previous launcher. After a null launcher, openLink() returns
// false for every address.
void AboutScreenState::setBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher)
{
    m_launcher = std::move(launcher);
}

} // namespace liftora
