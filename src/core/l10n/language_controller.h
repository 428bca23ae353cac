#pragma once

#include "app_localizations.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace liftora {

class LocaleNotifier;

// Resolves the window's language and keeps the installed translators in step with it, so a
// change of language shows at once everywhere, texts computed in C++ included.
class LanguageController : public QObject {
    Q_OBJECT
public:
    // systemLanguages: the system's preferred languages, most preferred first (BCP 47 tags).
    LanguageController(LocaleNotifier *locale, QStringList systemLanguages, QObject *parent = nullptr);
    ~LanguageController() override;

    // The stored language if one is set (an unsupported one gives the first supported, German),
    // else the first system language whose code is de, en or fr, else German.
    static QString resolve(const std::optional<QString> &stored, const QStringList &systemLanguages);

    QString language() const { return m_language; }
    AppLocalizations localizations() const { return AppLocalizations::forLanguageCode(m_language); }

Q_SIGNALS:
    void languageChanged(const QString &language);

private:
    void apply();

    LocaleNotifier *m_locale;
    QStringList m_systemLanguages;
    QString m_language;
    std::unique_ptr<QTranslator> m_appTranslator;
    std::vector<std::unique_ptr<QTranslator>> m_qtTranslators;
};

} // namespace liftora
