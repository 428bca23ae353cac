// The root window in a real offscreen window: title, the three-row frame and the environment
// strip for every flavour.
#include "app/liftora_root.h"
#include "core/database/database_initializer.h"
#include "core/providers/app_scope.h"
#include "test_support.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

class TestRootWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void frameAndTitle();
    void strip_data();
    void strip();

private:
    QTemporaryDir m_dir;
};

void TestRootWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestRootWindow::frameAndTitle()
{
    auto scopeHolder = test::makeScope({m_dir.path()});
    AppScope &scope = *scopeHolder;
    LiftoraRoot root(&scope);
    QQmlApplicationEngine engine;
    scope.attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window);
    QSignalSpy firstFrame(&root, &LiftoraRoot::firstFrameDone);
    QVERIFY(!root.firstFrameShown());
    root.attachWindow(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(firstFrame.wait(5000));
    QCOMPARE(window->title(), QStringLiteral("Liftora"));

    auto *banner = window->findChild<QQuickItem *>("bannerSlot");
    auto *content = window->findChild<QQuickItem *>("contentArea");
    auto *strip = window->findChild<QQuickItem *>("environmentIndicator");
    QVERIFY(banner && content && strip);
    QCOMPARE(banner->height(), 0.0);
    QCOMPARE(strip->height(), 3.0);
    QCOMPARE(strip->width(), qreal(window->width()));
    QCOMPARE(strip->y(), qreal(window->height() - 3));
    QCOMPARE(content->y() + content->height(), strip->y());

    // The root started the first-run seeding without waiting for it.
    QVERIFY(test::waitUntil([&] {
        return scope.databaseInitializerProvider()->state() == db::DatabaseInitializer::State::Done;
    }));
}

void TestRootWindow::strip_data()
{
    QTest::addColumn<int>("flavor");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QString>("color");
    QTest::newRow("local") << 0 << 3.0 << "#ef4444";
    QTest::newRow("dev") << 1 << 3.0 << "#3b82f6";
    QTest::newRow("int") << 2 << 3.0 << "#10b981";
    QTest::newRow("prod") << 3 << 0.0 << "";
}

void TestRootWindow::strip()
{
    QFETCH(int, flavor);
    QFETCH(qreal, height);
    QFETCH(QString, color);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Layouts
        import Liftora
        Window {
            width: 400; height: 300; visible: true
            property alias strip: strip
            property alias content: content
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Item { id: content; Layout.fillWidth: true; Layout.fillHeight: true }
                EnvironmentIndicator { id: strip; flavor: %1 }
            }
        })").arg(flavor).toUtf8(), QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *strip = object->property("strip").value<QQuickItem *>();
    auto *content = object->property("content").value<QQuickItem *>();
    QTRY_COMPARE(strip->height(), height);
    QCOMPARE(strip->isVisible(), height > 0);
    // Without a strip the content reaches the window's lower edge.
    QCOMPARE(content->height(), 300.0 - height);
    if (!color.isEmpty()) {
        QCOMPARE(strip->width(), 400.0);
        const QImage frame = window->grabWindow();
        QCOMPARE(frame.pixelColor(200, 298).name(), color);
    }
}

QTEST_MAIN(TestRootWindow)
#include "tst_root_window.moc"
