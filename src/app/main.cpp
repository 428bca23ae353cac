#include "app/liftora_root.h"
#include "app/quit_on_signal.h"
#include "core/config/app_environment.h"
#include "core/design/theme_qml.h"
#include "core/l10n/language_controller.h"
#include "core/providers/app_scope.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

namespace {
int run(QGuiApplication &app)
{
    liftora::AppScope scope;
    liftora::LiftoraRoot root(&scope);

    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Texts bound in QML follow a change of language at once.
    QObject::connect(scope.languageController(), &liftora::LanguageController::languageChanged,
                     &engine, &QQmlEngine::retranslate);
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()))
        root.attachWindow(window);

    return app.exec();
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Liftora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Liftora"));
    QGuiApplication::setApplicationDisplayName(liftora::AppEnvironment::appName());
    liftora::ThemeQml::loadIconFont();
    quitOnTerminationSignals();

    const int status = run(app);
    // Requests cut off by the closing (a sync under way) end from events posted while the scope
    // went; delivering them lets their waits finish instead of staying suspended.
    QCoreApplication::sendPostedEvents();
    return status;
}
