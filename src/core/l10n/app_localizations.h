#pragma once

#include <QString>

namespace liftora {

// The catalogue of the window's language. Exactly three exist: German, English, French.
// English is the source language of every text; German and French come from the translation
// catalogues (i18n/liftora_de.ts, liftora_fr.ts).
class AppLocalizations {
public:
    enum class Language { De, En, Fr };

    constexpr explicit AppLocalizations(Language language = Language::De) : m_language(language) {}

    // The catalogue for a language code; any code other than de, en, fr gives English.
    static AppLocalizations forLanguageCode(const QString &code);
    // True for "de", "en", "fr" after replacing withdrawn codes (e.g. "iw" is "he").
    static bool isSupported(const QString &languageCode);

    Language language() const { return m_language; }
    QString localeName() const;

    // A text of this catalogue: the source (English) text translated into this language.
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const;

    // A text defined in three languages: French catalogue, English catalogue, else German.
    const QString &pick(const QString &de, const QString &en, const QString &fr) const
    {
        switch (m_language) {
        case Language::Fr:
            return fr;
        case Language::En:
            return en;
        case Language::De:
            break;
        }
        return de;
    }

    bool operator==(const AppLocalizations &) const = default;

private:
    Language m_language;
};

} // namespace liftora
