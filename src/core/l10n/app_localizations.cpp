#include "app_localizations.h"

namespace liftora {

AppLocalizations AppLocalizations::forLanguageCode(const QString &code)
{
    if (code == QLatin1String("de"))
        return AppLocalizations(Language::De);
    if (code == QLatin1String("fr"))
        return AppLocalizations(Language::Fr);
    return AppLocalizations(Language::En);
}

QString AppLocalizations::localeName() const
{
    switch (m_language) {
    case Language::De:
        return QStringLiteral("de");
    case Language::En:
        return QStringLiteral("en");
    case Language::Fr:
        return QStringLiteral("fr");
    }
    return QStringLiteral("de");
}

} // namespace liftora
