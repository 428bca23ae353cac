/*
 * Gives QML one singleton through which it reaches the navigator, dialog host and notice host of
 * the application scope attached to its engine.
 */
#include "window_hosts_qml.h"

#include "dialog_host.h"
#include "navigator.h"
#include "notice_host.h"

#include "core/providers/app_scope.h"

#include <QQmlEngine>

namespace liftora {

WindowHostsQml::WindowHostsQml(Navigator *navigator, DialogHost *dialogs, NoticeHost *notices, QObject *parent)
    : QObject(parent), m_navigator(navigator), m_dialogs(dialogs), m_notices(notices)
{}

QObject *WindowHostsQml::navigatorObject() const
{
    // The conversion to QObject needs the full class, which the header only declares.
    return m_navigator;
}
QObject *WindowHostsQml::dialogsObject() const
{
    return m_dialogs;
}
QObject *WindowHostsQml::noticesObject() const
{
    return m_notices;
}

WindowHostsQml *WindowHostsQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    AppScope *scope = AppScope::fromEngine(qmlEngine);
    if (!scope) {
        qWarning("liftora: the QML engine has no application scope attached");
        return nullptr;
    }
    auto *hosts = new WindowHostsQml(scope->navigator(), scope->dialogHost(), scope->noticeHost());
    // The engine deletes this wrapper, which holds plain pointers and so leaves the hosts alive.
    QQmlEngine::setObjectOwnership(hosts, QQmlEngine::JavaScriptOwnership);
    return hosts;
}

} // namespace liftora
