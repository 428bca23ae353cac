// Qt Quick Test runner for the shared controls. The QML tests see the module "Liftora" and a
// `testTheme` object that switches the theme mode, so each control can be checked in both themes.
#include "core/design/theme_qml.h"
#include "core/providers/app_scope.h"
#include "core/theme/theme_notifier.h"
#include "test_support.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

namespace {

QCoro::Task<void> storeMode(liftora::ThemeNotifier *notifier, liftora::ThemeMode mode)
{
    // Started from QML and awaited by nobody: a failure must not escape.
    try {
        co_await notifier->setThemeMode(mode);
    } catch (...) {
        qWarning("tst_qml_controls: the theme mode could not be stored");
    }
}

} // namespace

class Setup : public QObject {
    Q_OBJECT
public:
    // Tests wait for Theme.dark to follow.
    Q_INVOKABLE void setDark(bool dark)
    {
        storeMode(m_scope->themeProvider(), dark ? liftora::ThemeMode::dark : liftora::ThemeMode::light);
    }

public Q_SLOTS:
    void applicationAvailable() { liftora::ThemeQml::loadIconFont(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_scope = liftora::test::makeScope({m_dir.path()});
        m_scope->attachToEngine(engine);
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("testTheme"), this);
    }

    void cleanupTestCase() { m_scope.reset(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<liftora::AppScope> m_scope;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qml_controls, Setup)

#include "main.moc"
