/*
 * Translates failure texts between the fixed wordings kept in states and logs and the sentences a
 * person reads. A text goes through known, which tries the fixed wordings, the network forms and
 * the length reasons on the whole text, and then splits it at the first ": " and looks at the
 * parts. shownMessage and shownFailure both start there and differ in what they do with a text
 * known cannot place. The tables hold English source texts that are looked up at each call, so a
 * change of the installed translators takes effect on the next call.
 */
#include "shown_messages.h"

#include "failure_code.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>
#include <optional>
#include <utility>

namespace liftora {

namespace {
// Must equal the context literal in the QT_TRANSLATE_NOOP marks, which lupdate reads from the
// source text. With another spelling here the lookup would find nothing and show the English
// source.
const char *const kContext = "ShownMessages";

// The fixed wording of each failure code, with the English source of its translation.
struct Fixed {
    FailureCode code;
    const char *wording;
    const char *shown;
};
// Indexed directly by the numeric value of the code, so a new code needs its row at the matching
// position and a larger array size.
constexpr std::array<Fixed, 14> kFixed{{
    {FailureCode::noConnection, "Keine Verbindung zum Server",
     QT_TRANSLATE_NOOP("ShownMessages", "No connection to the server")},
    {FailureCode::signInFailed, "Login fehlgeschlagen", QT_TRANSLATE_NOOP("ShownMessages", "Sign-in failed")},
    {FailureCode::registrationFailed, "Registrierung fehlgeschlagen",
     QT_TRANSLATE_NOOP("ShownMessages", "Registration failed")},
    {FailureCode::unexpected, "Unerwarteter Fehler", QT_TRANSLATE_NOOP("ShownMessages", "Unexpected error")},
    {FailureCode::sessionExpired, "Session abgelaufen, bitte neu einloggen",
     QT_TRANSLATE_NOOP("ShownMessages", "Session expired, please sign in again")},
    {FailureCode::confirmEmail, "Bitte bestätige deine Email und melde dich erneut an",
     QT_TRANSLATE_NOOP("ShownMessages", "Please confirm your email and sign in again")},
    {FailureCode::googleSignInFailed, "Google-Login fehlgeschlagen",
     QT_TRANSLATE_NOOP("ShownMessages", "Google sign-in failed")},
    {FailureCode::browserNotOpened, "Browser konnte nicht geöffnet werden",
     QT_TRANSLATE_NOOP("ShownMessages", "The browser could not be opened")},
    {FailureCode::callbackTimedOut, "Kein Callback von FusionAuth innerhalb von 5 Minuten",
     QT_TRANSLATE_NOOP("ShownMessages", "No answer from FusionAuth within 5 minutes")},
    {FailureCode::callbackStateMismatch, "State-Mismatch im OAuth-Callback (CSRF?)",
     QT_TRANSLATE_NOOP("ShownMessages", "State mismatch in the OAuth callback (CSRF?)")},
    {FailureCode::callbackWithoutCode, "Kein Authorization-Code im Callback",
     QT_TRANSLATE_NOOP("ShownMessages", "No authorization code in the callback")},
    {FailureCode::oauthError, "OAuth-Fehler", QT_TRANSLATE_NOOP("ShownMessages", "OAuth error")},
    {FailureCode::notAuthenticated, "Nicht authentifiziert", QT_TRANSLATE_NOOP("ShownMessages", "Not authenticated")},
    // The identity server's token answer without its fields (a strict reading of it).
    {FailureCode::incompleteTokenAnswer, "The token response lacks expires_in, access_token or refresh_token",
     QT_TRANSLATE_NOOP("ShownMessages", "The sign-in server sent an incomplete answer. Try again later.")},
}};

// Row i must hold the code with value i. Swapping two rows makes this false and stops the build,
// where fixedOf would otherwise return another code's texts.
constexpr bool inCodeOrder()
{
    for (std::size_t i = 0; i < kFixed.size(); ++i)
        if (std::size_t(kFixed[i].code) != i)
            return false;
    return true;
}
static_assert(inCodeOrder(), "kFixed lists every failure code once, in the order of the enum");

const Fixed &fixedOf(FailureCode code)
{
    return kFixed[std::size_t(code)];
}

// Matches the whole text exactly; a wording followed by a detail is split by known first.
std::optional<QString> fixed(const QString &text)
{
    if (const auto code = failureCodeOf(text))
        return QCoreApplication::translate(kContext, fixedOf(*code).shown);
    return std::nullopt;
}

// The failures of the app's own HTTP client (HttpException's messages) by what a person can do
// about them; the address and the system's error text stay in the log.
struct NetworkForm {
    const char *pattern;
    const char *shown;
};
// The first matching row wins, so the 5xx form stands before the general one: "HTTP 503 from host"
// fits both and must read as a server problem, while "HTTP 404 from host" falls through to the
// refused request.
const std::array<NetworkForm, 6> kNetwork{{
    {R"(^Connection to \S+ failed: .*$)",
     QT_TRANSLATE_NOOP("ShownMessages", "The server cannot be reached. Check your internet connection and try again.")},
    {R"(^Connecting to \S+ timed out$)",
     QT_TRANSLATE_NOOP("ShownMessages", "The server does not answer. Check your internet connection and try again.")},
    {R"(^\S+ sent nothing for \S+ s$)",
     QT_TRANSLATE_NOOP("ShownMessages", "The server stopped answering. Try again in a few minutes.")},
    {R"(^HTTP 5\d\d from \S+$)",
     QT_TRANSLATE_NOOP("ShownMessages", "The server has a problem at the moment. Try again later.")},
    {R"(^HTTP \d+ from \S+$)", QT_TRANSLATE_NOOP("ShownMessages", "The server refused the request. Try again later.")},
    {R"(^(The answer from \S+ is larger than .*|Request to \S+ was cancelled)$)",
     QT_TRANSLATE_NOOP("ShownMessages", "The server's answer could not be read. Try again later.")},
}};

std::optional<QString> network(const QString &text)
{
    // Compiled once, on the first call, in the order of kNetwork, because the loop below uses one
    // index for both lists. The dot also matches line breaks, so a system error text of several
    // lines still fits ".*".
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> out;
        for (const NetworkForm &form : kNetwork)
            out << QRegularExpression(QString::fromLatin1(form.pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
        return out;
    }();
    for (size_t i = 0; i < kNetwork.size(); ++i)
        if (patterns[qsizetype(i)].match(text).hasMatch())
            return QCoreApplication::translate(kContext, kNetwork[i].shown);
    return std::nullopt;
}

// The store's length reasons for a field (English, as the assistant reads them).
std::optional<QString> reason(const QString &text)
{
    static const QRegularExpression atMost(QStringLiteral(R"(^Must be at most (\d+) characters long\.$)"));
    if (const auto match = atMost.match(text); match.hasMatch())
        return QCoreApplication::translate(kContext,
                                           QT_TRANSLATE_NOOP("ShownMessages", "Must be at most %1 characters long."))
            .arg(match.captured(1));
    if (text == QLatin1String("Must be at least 1 character long."))
        return QCoreApplication::translate(kContext,
                                           QT_TRANSLATE_NOOP("ShownMessages", "Must be at least 1 character long."));
    if (text == QLatin1String("Must not contain control characters such as tabs."))
        return QCoreApplication::translate(
            kContext, QT_TRANSLATE_NOOP("ShownMessages", "Must not contain control characters such as tabs."));
    return std::nullopt;
}

// Both places are filled in one call, so a "%2" that happens to stand inside head is not taken for
// a place marker.
QString joined(const QString &head, const QString &rest)
{
    // French sets a space before the colon.
    return QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("ShownMessages", "%1: %2")).arg(head, rest);
}

// An error's kind before its message: "Exception", "TimeoutException".
bool isErrorKind(const QString &head)
{
    return !head.contains(u' ') && head.endsWith(QLatin1String("Exception"));
}

// The shown form of a text the app knows, or none.
std::optional<QString> known(const QString &message)
{
    if (auto whole = fixed(message))
        return whole;
    // Tried before the split, because "Connection to host failed: refused" contains ": " itself
    // and its head alone would match nothing.
    if (auto failure = network(message))
        return failure;
    if (auto refused = reason(message))
        return refused;
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    // Covers both no separator (-1) and an empty head (0).
    if (colon <= 0)
        return std::nullopt;
    const QString head = message.left(colon);
    // Example: "Login fehlgeschlagen: Exception: Keine Verbindung zum Server" splits at 20. The
    // head gives "Sign-in failed", and shownMessage drops "Exception" from the rest and gives "No
    // connection to the server"; in English the two join as "Sign-in failed: No connection to the
    // server".
    const QString rest = message.mid(colon + 2);
    // "<known>: <detail>", where the detail may itself be "<Kind>: <known>" (an error's text form).
    if (auto shownHead = fixed(head))
        return joined(*shownHead, shownMessage(rest));
    // Stays within known, so an unknown text after the kind gives none and shownFailure can use
    // its fallback.
    if (isErrorKind(head))
        return known(rest);
    return std::nullopt;
}

} // namespace

QString failureText(FailureCode code)
{
    return QString::fromUtf8(fixedOf(code).wording);
}

// Builds the "<wording>: <detail>" form that known takes apart again, so the separator must stay
// the same in both.
QString failureText(FailureCode code, const QString &detail)
{
    return failureText(code) + QStringLiteral(": ") + detail;
}

// Compares with the untranslated wording, so it does not depend on the window's language; a text
// with a detail appended gives none.
std::optional<FailureCode> failureCodeOf(const QString &text)
{
    for (const Fixed &entry : kFixed)
        if (text == QString::fromUtf8(entry.wording))
            return entry.code;
    return std::nullopt;
}

QString shownMessage(const QString &message)
{
    if (auto shown = known(message))
        return *shown;
    // The kind is the developer's word: a person reads what follows.
    const qsizetype colon = message.indexOf(QLatin1String(": "));
    // Reached for an unknown text after a kind: "TimeoutException: Server busy" becomes "Server
    // busy". Each round shortens the text, so nested kinds end.
    if (colon > 0 && isErrorKind(message.left(colon)))
        return shownMessage(message.mid(colon + 2));
    return message;
}

// Unlike shownMessage, an unknown text such as "Exception: abc" gives the fallback here. After a
// fixed wording an unknown detail is still shown, since known accepts that form.
QString shownFailure(const QString &textForm, const char *fallback)
{
    if (auto shown = known(textForm))
        return *shown;
    return QCoreApplication::translate(kContext, fallback);
}

} // namespace liftora
