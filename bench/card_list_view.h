#pragma once

// A list view like the exercise screens': cards of 80 with 8 below, in a window of 800 x 700,
// for the benchmarks that time what a model's changes cost the view.
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace liftora::bench {

struct CardListView {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *list = nullptr;

    // Shown and laid out, then scrolled to `contentY`.
    explicit CardListView(QAbstractItemModel *model, double contentY = 0)
    {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 800; height: 700
                property alias list: list
                ListView {
                    id: list
                    anchors.fill: parent
                    model: listModel
                    delegate: Rectangle {
                        required property string name
                        width: ListView.view.width; height: 88
                        radius: 12; border.width: 1
                        Text { anchors.centerIn: parent; text: parent.name }
                    }
                }
            })",
                          QUrl());
        engine.rootContext()->setContextProperty(QStringLiteral("listModel"), model);
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qFatal("view: %s", qPrintable(component.errorString()));
        list = window->property("list").value<QQuickItem *>();
        window->show();
        settle();
        if (contentY > 0) {
            list->setProperty("contentY", contentY);
            settle();
        }
    }
    // Lays out and renders one frame, as the window would before the next vsync.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QQuickItem *content = list ? list->property("contentItem").value<QQuickItem *>() : nullptr)
            content->polish();
        window->grabWindow();
    }
    int delegates() const { return int(list->property("contentItem").value<QQuickItem *>()->childItems().size()); }
};

} // namespace liftora::bench
