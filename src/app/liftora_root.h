#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlApplicationEngine;
class QQuickWindow;

namespace liftora {

class AppScope;

// What the root window holds besides its view: starts the store's first-run seeding at once
// and the work that must wait for the first frame.
class LiftoraRoot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by main()")

public:
    explicit LiftoraRoot(AppScope *scope, QObject *parent = nullptr);

    AppScope *scope() const { return m_scope; }

    // Called once the window exists; schedules the after-first-frame work.
    void attachWindow(QQuickWindow *window);
    // Called after the engine's first load. QQmlApplicationEngine then installs Qt's own
    // catalogue for the system's language (file dialogs, standard buttons, network errors), which
    // no change of language removes; the window's language decides instead, through the
    // catalogues the language controller installs for it.
    static void dropSystemLanguageCatalogue(QQmlApplicationEngine &engine);
    bool firstFrameShown() const { return m_firstFrameShown; }

Q_SIGNALS:
    void firstFrameDone();

private:
    void afterFirstFrame();

    AppScope *m_scope;
    bool m_firstFrameShown = false;
};

} // namespace liftora
