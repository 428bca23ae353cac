/*
 * Translates the known German failure texts for display and leaves every other text as it is. A
 * message is first looked up whole in a fixed table; failing that, it is split at its first ": "
 * and the parts are handled separately, recursing into the detail. The table holds UTF-8 literals
 * marked for translation, and the translation itself happens at each call, so it follows the
 * translators installed at that moment.
 */
#include "shown_messages.h"

#include <QCoreApplication>

#include <array>
#include <optional>
#include <utility>

namespace liftora {

namespace {
const char *const kContext = "ShownMessages";

// The fixed texts of the states, with the English source of their translation.
constexpr std::array<std::pair<const char *, const char *>, 13> kFixed{{
    {"Keine Verbindung zum Server", QT_TRANSLATE_NOOP("ShownMessages", "No connection to the server")},
    {"Login fehlgeschlagen", QT_TRANSLATE_NOOP("ShownMessages", "Sign-in failed")},
    {"Registrierung fehlgeschlagen", QT_TRANSLATE_NOOP("ShownMessages", "Registration failed")},
    {"Unerwarteter Fehler", QT_TRANSLATE_NOOP("ShownMessages", "Unexpected error")},
    {"Session abgelaufen, bitte neu einloggen",
     QT_TRANSLATE_NOOP("ShownMessages", "Session expired, please sign in again")},
    {"Bitte bestätige deine Email und melde dich erneut an",
     QT_TRANSLATE_NOOP("ShownMessages", "Please confirm your email and sign in again")},
    {"Google-Login fehlgeschlagen", QT_TRANSLATE_NOOP("ShownMessages", "Google sign-in failed")},
    {"Browser konnte nicht geöffnet werden", QT_TRANSLATE_NOOP("ShownMessages", "The browser could not be opened")},
    {"Kein Callback von FusionAuth innerhalb von 5 Minuten",
     QT_TRANSLATE_NOOP("ShownMessages", "No answer from FusionAuth within 5 minutes")},
    {"State-Mismatch im OAuth-Callback (CSRF?)",
     QT_TRANSLATE_NOOP("ShownMessages", "State mismatch in the OAuth callback (CSRF?)")},
    {"Kein Authorization-Code im Callback",
     QT_TRANSLATE_NOOP("ShownMessages", "No authorization code in the callback")},
    {"OAuth-Fehler", QT_TRANSLATE_NOOP("ShownMessages", "OAuth error")},
    {"Nicht authentifiziert", QT_TRANSLATE_NOOP("ShownMessages", "Not authenticated")},
}};

std::optional<QString> fixed(const QString &text)
{
    // The comparison is exact: a text with another case, an extra space or a final full stop is
    // not known.
    for (const auto &[german, english] : kFixed)
        if (text == QString::fromUtf8(german))
            return QCoreApplication::translate(kContext, english);
    return std::nullopt;
}
} // namespace

QString shownMessage(const QString &message)
{
    if (auto whole = fixed(message))
        return *whole;
    // "<known>: <detail>", where the detail may itself be "<Kind>: <known>" (an error's text form).
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    // -1 means there is no separator and 0 an empty head; neither leaves a prefix to translate.
    if (colon <= 0)
        return message;
    const QString head = message.left(colon);
    const QString rest = message.mid(colon + 2);
    // In English, "OAuth-Fehler: Exception: Login fehlgeschlagen" becomes "OAuth error: " plus the
    // result for "Exception: Login fehlgeschlagen", which is "Exception: Sign-in failed".
    if (auto known = fixed(head))
        return *known + QStringLiteral(": ") + shownMessage(rest);
    // An error's kind ("Exception", "TimeoutException") stays; what follows may be known.
    if (!head.contains(u' ')) {
        // Each recursion works on a text at least three characters shorter, so it ends.
        const QString shownRest = shownMessage(rest);
        if (shownRest != rest)
            return head + QStringLiteral(": ") + shownRest;
    }
    return message;
}

} // namespace liftora
