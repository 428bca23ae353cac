/*
 * Turns the stored language preference and the system's language list into one of three language
 * codes and swaps the application's translators to match. A valueChanged from the notifier runs
 * apply, which asks resolve for the code and goes on just when it differs from m_language. The
 * translators are owned here while Qt holds plain pointers to them, so they are taken out of the
 * application before they are deleted.
 */
#include "language_controller.h"

#include "locale_notifier.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace liftora {

namespace {
// The first entry is also resolve's fallback, so reordering the list changes the default language.
const QStringList kSupported{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr")};

// Keeps what stands before the first "-" or "_", in lower case: "de-AT" and "DE_at" both give
// "de".
QString languageCode(const QString &tag)
{
    return tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}
} // namespace

LanguageController::LanguageController(LocaleNotifier *locale, QStringList systemLanguages, QObject *parent)
    : QObject(parent), m_locale(locale), m_systemLanguages(std::move(systemLanguages))
{
    connect(m_locale, &LocaleNotifier::valueChanged, this, &LanguageController::apply);
    apply();
}

LanguageController::~LanguageController()
{
    if (m_appTranslator)
        QCoreApplication::removeTranslator(m_appTranslator.get());
    for (const auto &translator : m_qtTranslators)
        QCoreApplication::removeTranslator(translator.get());
}

QString LanguageController::resolve(const std::optional<QString> &stored, const QStringList &systemLanguages)
{
    if (stored) {
        const QString code = languageCode(*stored);
        return kSupported.contains(code) ? code : kSupported.first();
    }
    for (const QString &tag : systemLanguages) {
        const QString code = languageCode(tag);
        if (kSupported.contains(code))
            return code;
    }
    return kSupported.first();
}

void LanguageController::apply()
{
    // While the preference loads (or if it failed to load) the system decides.
    const auto &value = m_locale->value();
    // Loaded data may itself be none, which leaves the choice to the system just as missing data
    // does.
    const std::optional<QString> stored = value.hasData() ? *value.value() : std::nullopt;
    const QString next = resolve(stored, m_systemLanguages);
    // m_language starts empty and resolve gives a non-empty code, so the constructor's call gets
    // past this check.
    if (next == m_language)
        return;
    m_language = next;

    if (m_appTranslator)
        QCoreApplication::removeTranslator(m_appTranslator.get());
    for (const auto &translator : m_qtTranslators)
        QCoreApplication::removeTranslator(translator.get());
    m_appTranslator.reset();
    m_qtTranslators.clear();
    if (m_language != QLatin1String("en")) {
        m_appTranslator = std::make_unique<QTranslator>();
        if (m_appTranslator->load(QStringLiteral(":/i18n/liftora_%1.qm").arg(m_language)))
            QCoreApplication::installTranslator(m_appTranslator.get());
        // The toolkit's own texts (standard buttons, dialogs, network errors) follow the same
        // language: Qt's catalogue ("qt_" holds the base module's) and Qt Quick's.
        for (const char *module : {"qt", "qtdeclarative"}) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QLocale(m_language), QString::fromLatin1(module), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                QCoreApplication::installTranslator(translator.get());
                m_qtTranslators.push_back(std::move(translator));
            }
        }
    }
    // Set before the signal, so receivers that format with the default QLocale already get the new
    // language.
    QLocale::setDefault(QLocale(m_language));
    Q_EMIT languageChanged(m_language);
}

} // namespace liftora
