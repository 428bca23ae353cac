#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace liftora {

class Navigator;
class DialogHost;
class NoticeHost;

// The window's page stack, dialogs and notices, for the QML that draws them.
class WindowHostsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WindowHosts)
    QML_SINGLETON
    // Plain QObject pointers: QML reads their properties through their own meta-objects.
    Q_PROPERTY(QObject *navigator READ navigatorObject CONSTANT)
    Q_PROPERTY(QObject *dialogs READ dialogsObject CONSTANT)
    Q_PROPERTY(QObject *notices READ noticesObject CONSTANT)

public:
    WindowHostsQml(Navigator *navigator, DialogHost *dialogs, NoticeHost *notices, QObject *parent = nullptr);
    static WindowHostsQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Navigator *navigator() const { return m_navigator; }
    DialogHost *dialogs() const { return m_dialogs; }
    NoticeHost *notices() const { return m_notices; }
    QObject *navigatorObject() const;
    QObject *dialogsObject() const;
    QObject *noticesObject() const;

private:
    Navigator *m_navigator;
    DialogHost *m_dialogs;
    NoticeHost *m_notices;
};

} // namespace liftora
