#pragma once

// The app's root window in the test's own process, as main() builds it over one scope, with
// pointer and keyboard input for screens that offer no assistant actions, and captures of what
// it shows (saved when LIFTORA_CAPTURE_DIR is set).
#include "app/liftora_root.h"
#include "core/providers/app_scope.h"
#include "dev_server_process.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace liftora::e2e {

class AppWindow {
public:
    explicit AppWindow(const QString &folder)
        : m_scope(test::makeScope({folder})), m_root(std::make_unique<LiftoraRoot>(m_scope.get()))
    {
        m_scope->attachToEngine(&m_engine);
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
        LiftoraRoot::dropSystemLanguageCatalogue(m_engine);
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0));
        if (m_window)
            m_root->attachWindow(m_window);
    }
    QQuickWindow *window() const { return m_window; }
    AppScope *scope() const { return m_scope.get(); }

    QQuickItem *item(const QString &name) const
    {
        if (!m_window)
            return nullptr;
        if (auto *found = m_window->findChild<QQuickItem *>(name))
            return found;
        // A view's delegates are in the item tree but not among the window's object children.
        return test::findItem(m_window->contentItem(), name);
    }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // A pointer click in the middle of a visible control.
    bool click(const QString &name) const
    {
        QPointer<QQuickItem> target = item(name);
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        const QPointF centre = settledCentre(target);
        if (!target)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }
    // Clicks into a labelled field and types, as a user does.
    bool type(const QString &field, const QString &text) const
    {
        QQuickItem *box = item(field);
        QPointer<QQuickItem> input = box ? box->findChild<QQuickItem *>(QStringLiteral("fieldInput")) : nullptr;
        if (!input || !input->isVisible())
            return false;
        const QPointF centre = settledCentre(input);
        if (!input)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
        for (const QChar c : text) {
            if (!input)
                break;
            QTest::keyClick(m_window, c.toLatin1());
        }
        if (!input)
            qWarning("the field %s went away while typing", qPrintable(field));
        return input && input->property("text").toString() == text;
    }
    void capture(const QString &name) const { test::captureWindow(m_window, name); }

private:
    // Where the item's centre is once layouts have caught up: a control whose neighbours just
    // changed (a dialog that got a longer text) moves at the next polish, and a click at its
    // old place would land on another control.
    QPointF settledCentre(const QPointer<QQuickItem> &target) const
    {
        const auto centre = [&] { return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)); };
        QPointF at = centre();
        for (int frame = 0; frame < 30 && target; ++frame) {
            QTest::qWait(20);
            if (!target)
                break;
            const QPointF again = centre();
            if (again == at)
                break;
            at = again;
        }
        return at;
    }

    // Declared in this order so the engine's items go before the root and the scope they read.
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<LiftoraRoot> m_root;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
};

// Requests the stand-in saw on one of its listeners since the last clear.
inline QJsonArray requestsTo(test::DevServerProcess &server, const QString &listener)
{
    QJsonArray matching;
    const test::HttpAnswer answer = server.http().get(server.backend(QStringLiteral("/_devserver/requests")));
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
    const QJsonArray all = doc.object().value(QStringLiteral("requests")).toArray();
    for (const QJsonValue &request : all) {
        if (request.toObject().value(QStringLiteral("server")).toString() == listener)
            matching.append(request);
    }
    return matching;
}

} // namespace liftora::e2e
