#include "app/liftora_root.h"
#include "app/quit_on_signal.h"
#include "core/config/app_environment.h"
#include "core/config/build_info.h"
#include "core/design/theme_qml.h"
#include "core/diagnostics/startup_trace.h"
#include "core/instance/single_instance.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"
#include "core/security/owner_only.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

Q_LOGGING_CATEGORY(lcStart, "liftora.start")

namespace {
// The exit status when the one-instance guard cannot be taken (1 is another instance that does
// not answer).
constexpr int kGuardUnavailable = 3;
} // namespace

namespace {

// --version and --help answer on the terminal before any window, store or platform connection
// exists, so they work without a display. Options this parser does not know are Qt's own
// (-platform, -qwindowgeometry, ...) and are left to QGuiApplication.
// Whether the command line asks for the help or the version text: only then is a probe
// application made. Its end runs Qt's post routines, which also drop the accessibility factories
// Qt Quick installed when it was loaded: the window would then have no accessible tree at all
// and a screen reader would see an application without a window.
bool asksForText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

std::optional<int> answerCommandLine(int argc, char *argv[])
{
    if (!asksForText(argc, argv))
        return std::nullopt;
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Liftora"));
    QCoreApplication::setApplicationVersion(liftora::buildinfo::version());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Liftora %1: a training planner (%2 build).\n"
                       "Started again while it runs, it shows the window that is already open.")
            .arg(liftora::buildinfo::version(), liftora::buildinfo::flavorName()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(QCoreApplication::arguments());
    // --help-all comes with addHelpOption(); Qt's own options are those of QGuiApplication's
    // documentation, so it prints the same text.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Liftora %s\n", qPrintable(liftora::buildinfo::version()));
        return 0;
    }
    return std::nullopt;
}

// The window icon in every rendered size. Read as PNG by name: asked to find the format itself,
// the image reader loads every image plugin of the system to probe the file.
QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/icons/liftora-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void raise(QWindow *window)
{
    if (!window)
        return;
    if (window->visibility() == QWindow::Minimized || !window->isVisible())
        window->showNormal();
    window->raise();
    window->requestActivate();
}

int run(QGuiApplication &app, liftora::SingleInstance &instance)
{
    liftora::AppScope scope;
    liftora::LiftoraRoot root(&scope);
    liftora::startup::mark("scope and root made");

    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    liftora::startup::mark("QML engine made");
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Texts bound in QML follow a change of language at once.
    QObject::connect(scope.languageController(), &liftora::LanguageController::languageChanged, &engine,
                     &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    liftora::LiftoraRoot::dropSystemLanguageCatalogue(engine);
    liftora::startup::mark("root window loaded");
    if (engine.rootObjects().isEmpty())
        return 1;
    QPointer<QQuickWindow> window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (window)
        root.attachWindow(window);
    // The icon is not part of the first frame; desktops take it up when it is set.
    QObject::connect(&root, &liftora::LiftoraRoot::firstFrameDone, &app,
                     [] { QGuiApplication::setWindowIcon(windowIcon()); });
    QObject::connect(&instance, &liftora::SingleInstance::activationRequested, &app, [window] {
        qCInfo(lcStart) << "Liftora was started again: raising the window";
        raise(window);
    });

    return app.exec();
}
} // namespace

int main(int argc, char *argv[])
{
    liftora::startup::begin();
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;

    QGuiApplication app(argc, argv);
    liftora::startup::mark("application made");
    QGuiApplication::setApplicationName(QStringLiteral("Liftora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Liftora"));
    QGuiApplication::setApplicationVersion(liftora::buildinfo::version());
    QGuiApplication::setApplicationDisplayName(liftora::AppEnvironment::appName());
    // Desktops match the window to the installed entry (and its icon) by this name.
    QGuiApplication::setDesktopFileName(liftora::buildinfo::appId());
    // One Liftora per user: a second start shows the running window and ends, before it opens
    // the store or writes the bridge's session file.
    liftora::SingleInstance instance;
    switch (instance.claim()) {
    case liftora::SingleInstance::Claim::primary:
        break;
    case liftora::SingleInstance::Claim::otherAnswered:
        qCInfo(lcStart) << "Liftora is already running: its window was shown";
        return 0;
    case liftora::SingleInstance::Claim::otherSilent:
        qCCritical(lcStart) << "Liftora is already running but does not answer; not starting a second one";
        return 1;
    case liftora::SingleInstance::Claim::failed:
        // Without the guard a second start would run beside the first on the same store.
        std::fprintf(stderr,
                     "Liftora cannot start: it cannot make sure that no other Liftora of yours is running (%s).\n",
                     qPrintable(instance.errorString()));
        return kGuardUnavailable;
    }

    liftora::startup::mark("instance claimed");
    // Qt keeps the window's compiled shaders in a folder of the user's cache made with the
    // process's umask (0777 under umask 000), and loads them at the next start: made (or narrowed)
    // owner-only first, nobody else can change what the window runs.
    liftora::owneronly::makeFolder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                   + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi());
    // The bridge's first client and the first https request each load the TLS stack (OpenSSL and
    // Qt's backend plugin, ~15 ms; QWebSocket asks for it even on plain sockets). Loaded here on a
    // side thread while the window is built, it is ready before either needs it.
    std::jthread tls([] { QSslConfiguration::defaultConfiguration(); });
    liftora::ThemeQml::loadIconFont();
    quitOnTerminationSignals();
    liftora::startup::mark("icon font loaded");

    const int status = run(app, instance);
    // Requests cut off by the closing (a sync under way) end from events posted while the scope
    // went; delivering them lets their waits finish instead of staying suspended.
    QCoreApplication::sendPostedEvents();
    return status;
}
