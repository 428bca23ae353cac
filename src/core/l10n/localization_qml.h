/*
 * Gives QML a read-only singleton, Localization, whose language property is read again by bindings
 * whenever languageChanged is emitted.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace liftora {

class LanguageController;

// The window's language for QML ("de", "en" or "fr").
class LocalizationQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit LocalizationQml(LanguageController *controller, QObject *parent = nullptr);
    static LocalizationQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    QString language() const;

Q_SIGNALS:
    void languageChanged();

private:
    // Becomes null by itself once the controller is destroyed, so it can be null at any use.
    QPointer<LanguageController> m_controller;
};

} // namespace liftora
