/*
 * Gives QML the controller's current language and passes on its change signal, with German
 * reported when there is no controller.
 */
#include "localization_qml.h"

#include "language_controller.h"

#include "core/providers/app_scope.h"

#include <QQmlEngine>

namespace liftora {

LocalizationQml::LocalizationQml(LanguageController *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
    if (m_controller)
        connect(m_controller, &LanguageController::languageChanged, this, &LocalizationQml::languageChanged);
}

LocalizationQml *LocalizationQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    AppScope *scope = AppScope::fromEngine(qmlEngine);
    auto *object = new LocalizationQml(scope ? scope->languageController() : nullptr);
    // Created without a parent, so the object is handed to the QML engine, whose garbage collector
    // deletes it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

QString LocalizationQml::language() const
{
    return m_controller ? m_controller->language() : QStringLiteral("de");
}

} // namespace liftora
