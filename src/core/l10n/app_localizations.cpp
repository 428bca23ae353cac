/*
 * Turns English source texts into the language an AppLocalizations value holds. translate() asks
 * catalogue() for that language's translator, which is loaded on first use and then shared by all
 * instances until the process ends. English has no translator, so its texts come back as written
 * in the source, as do texts a catalogue lacks.
 */
#include "app_localizations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace liftora {

namespace {
// One translator per catalogue, loaded once from the compiled-in resources.
QTranslator *catalogue(AppLocalizations::Language language)
{
    static std::unique_ptr<QTranslator> de;
    static std::unique_ptr<QTranslator> fr;
    auto load = [](std::unique_ptr<QTranslator> &slot, const char *code) {
        // The slot is filled before loading, so a missing catalogue warns once and is not tried
        // again; its empty translator finds nothing and translate() falls back to English.
        if (!slot) {
            slot = std::make_unique<QTranslator>();
            if (!slot->load(QStringLiteral(":/i18n/liftora_%1.qm").arg(QLatin1String(code))))
                qWarning("liftora.l10n: the %s catalogue is missing", code);
        }
        return slot.get();
    };
    switch (language) {
    case AppLocalizations::Language::De:
        return load(de, "de");
    case AppLocalizations::Language::Fr:
        return load(fr, "fr");
    case AppLocalizations::Language::En:
        break;
    }
    return nullptr;
}
} // namespace

AppLocalizations AppLocalizations::forLanguageCode(const QString &code)
{
    if (code == QLatin1String("de"))
        return AppLocalizations(Language::De);
    if (code == QLatin1String("fr"))
        return AppLocalizations(Language::Fr);
    return AppLocalizations(Language::En);
}

// Only the part before the underscore counts, so "de_AT" passes here, while forLanguageCode()
// compares the whole code and gives English for it.
bool AppLocalizations::isSupported(const QString &languageCode)
{
    // QLocale maps withdrawn codes (iw, in, ji, ...) onto their current ones.
    const QString code = QLocale(languageCode).name().section(QLatin1Char('_'), 0, 0);
    return code == QLatin1String("de") || code == QLatin1String("en") || code == QLatin1String("fr");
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
    // Reached only by a value outside the enum, since the switch covers all three languages.
    return QStringLiteral("de");
}

QString AppLocalizations::translate(const char *context, const char *sourceText, const char *disambiguation,
                                    int n) const
{
    if (QTranslator *translator = catalogue(m_language)) {
        const QString text = translator->translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty())
            return text;
    }
    QString text = QString::fromUtf8(sourceText);
    if (n >= 0)
        text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

} // namespace liftora
