// The yardstick of start-up: the least a Qt Quick program does before its first frame (one
// window, one Text, loaded from a compiled QML module like the app's), built with the app's
// flags. It prints "first frame swapped" on its first swapped frame and quits; bench_startup
// times its launch until that line.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/LiftoraYardstick/yardstick/Yardstick.qml")));
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // frameSwapped may come from the render thread: print there, quit on the main thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            static bool printed = false;
            if (printed)
                return;
            printed = true;
            std::puts("first frame swapped");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return app.exec();
}
