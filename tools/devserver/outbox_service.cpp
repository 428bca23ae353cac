/*
 * Writes the mails of the local backend into the store and serves the pages and JSON through which
 * they are read and their links followed. Sending a mail mints a random token, files its digest
 * with a purpose and an expiry, and puts the token itself into the link. handle() routes a request
 * by path and method; /verify and /reset digest the token from the link again and look it up under
 * their purpose. Verification consumes the token at once, while a reset only peeks at it until a
 * new password is accepted. setOrigin has to be called before a mail is sent, because the links
 * start with that origin.
 */
#include "outbox_service.h"

#include "crypto.h"
#include "html.h"

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

namespace liftora::devserver {

namespace {

// Both numbers are also written out in the messages of passwordProblem, and the 8 again in the
// label of the reset form and in parseOptions' check of the demo password, so a change here has to
// reach those places too.
constexpr qsizetype kMinPasswordLength = 8;
constexpr qsizetype kMaxPasswordLength = 1024;

// Callers pass plain text: both parts are escaped here, so markup in them would show as
// characters. verify() relies on this when it puts an e-mail address into the text.
HttpResponse messagePage(int status, const QString &title, const QString &text)
{
    // One arg() call with two values fills the markers in a single pass, so a "%2" inside the
    // title stays as it is. Chained calls would replace it with the text.
    return HttpResponse::html(status, html::page(title, QStringLiteral("<h1>%1</h1>\n<p>%2</p>\n"
                                                                       "<p><a href=\"/\">Back to the outbox</a></p>")
                                                            .arg(html::escape(title), html::escape(text))));
}

// Gives the time in the zone of this machine, for people reading the pages; the JSON listing
// formats its times with isoUtcMs instead.
QString localTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// HTTP requires a 405 answer to name the permitted methods in an Allow header, so the caller
// passes the list for its path.
HttpResponse notAllowed(const QByteArray &allow)
{
    return HttpResponse::json(405, {{"detail", "Method not allowed"}}).withHeader("Allow", allow);
}

// Serves both the first view of the form and its return after a refused password, when `problem`
// says why. The token travels in a hidden field because the form posts to plain /reset, without
// the query of the mailed link. Typed passwords are not filled in again.
QString resetFormPage(const QString &token, const QString &problem)
{
    QString body = QStringLiteral("<h1>Set a new password</h1>\n");
    if (!problem.isEmpty())
        body += QStringLiteral("<p class=\"error\">%1</p>\n").arg(html::escape(problem));
    // arg() binds to this literal before the text is appended, so it cannot touch a "%1" that came
    // in with the problem text above.
    body += QStringLiteral("<form method=\"post\" action=\"/reset\">\n"
                           "<input type=\"hidden\" name=\"token\" value=\"%1\">\n"
                           "<label for=\"password\">New password (at least 8 characters)</label>\n"
                           "<input type=\"password\" id=\"password\" name=\"password\" "
                           "autocomplete=\"new-password\" required>\n"
                           "<label for=\"confirm\">Repeat the new password</label>\n"
                           "<input type=\"password\" id=\"confirm\" name=\"confirm\" "
                           "autocomplete=\"new-password\" required>\n"
                           "<button type=\"submit\">Set password</button>\n</form>")
                .arg(html::escape(token));
    return html::page(QStringLiteral("Set a new password"), body);
}

} // namespace

// Both limits are inclusive: 8 and 1024 characters pass. Nothing is trimmed, so spaces count.
QString passwordProblem(const QString &password)
{
    // Counts code points, not the UTF-16 units that size() gives on a QString: seven emoji of two
    // units each are 14 units but 7 characters, and are refused as too short.
    const qsizetype length = password.toUcs4().size();
    if (length < kMinPasswordLength)
        return QStringLiteral("The password must have at least 8 characters.");
    if (length > kMaxPasswordLength)
        return QStringLiteral("The password must have at most 1024 characters.");
    return {};
}

// The purpose must be the word that the handler of `path` asks the store for, or the link will not
// be accepted. The path is appended to the origin as it stands, so it brings its own leading
// slash. The token row is stored before the link is returned, so a link that gets into a mail
// already has its row.
QString OutboxService::mintLink(const QString &userId, const QString &purpose, const QString &path, qint64 lifetimeMs)
{
    const QByteArray token = crypto::randomToken();
    // The store expects an absolute end time in milliseconds, hence the sum: a reset link gets now
    // + 3600000.
    _store.addMailToken(crypto::tokenDigest(token), userId, purpose, nowMs() + lifetimeMs);
    QUrl link(_origin + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(token));
    link.setQuery(query);
    return link.toString(QUrl::FullyEncoded);
}

// The "24 hours" in the text repeats kVerificationLifetimeMs by hand; change them together. The
// link is stored in its own field as well, so the page and the JSON listing can offer it without
// searching the text.
void OutboxService::sendVerification(const User &user)
{
    const QString link =
        mintLink(user.id, QStringLiteral("verify"), QStringLiteral("/verify"), kVerificationLifetimeMs);
    Mail mail;
    mail.recipient = user.email;
    mail.subject = QStringLiteral("Confirm your e-mail address for Liftora");
    mail.text = QStringLiteral("Hello,\n\nplease confirm your e-mail address for Liftora by "
                               "opening this link:\n\n%1\n\nThe link works for 24 hours. If you "
                               "did not create a Liftora account, ignore this mail.\n")
                    .arg(link);
    mail.link = link;
    _store.addMail(mail);
}

// The "one hour" in the text repeats kResetLifetimeMs by hand. Sending changes nothing on the
// account: the old password stays in force until resetSubmit succeeds.
void OutboxService::sendPasswordReset(const User &user)
{
    const QString link = mintLink(user.id, QStringLiteral("reset"), QStringLiteral("/reset"), kResetLifetimeMs);
    Mail mail;
    mail.recipient = user.email;
    mail.subject = QStringLiteral("Reset your Liftora password");
    mail.text = QStringLiteral("Hello,\n\nsomeone asked to reset the password of your Liftora "
                               "account. To set a new one, open this link:\n\n%1\n\nThe link "
                               "works once, for one hour. If it was not you, ignore this mail.\n")
                    .arg(link);
    mail.link = link;
    _store.addMail(mail);
}

// A known path with a wrong method gets 405, an unknown path 404. Apart from /mail/ the paths are
// compared whole, so "/verify/" with a trailing slash is not found.
HttpResponse OutboxService::handle(const HttpRequest &request)
{
    const QString &path = request.path;
    if (path == u"/") {
        if (request.method != "GET")
            return notAllowed("GET");
        return listPage();
    }
    if (path.startsWith(u"/mail/")) {
        if (request.method != "GET")
            return notAllowed("GET");
        // "/mail/" has six characters, so "/mail/12" leaves "12". A bare "/mail/" leaves an empty
        // text, which mailPage answers with 404.
        return mailPage(path.mid(6));
    }
    if (path == u"/api/mails") {
        if (request.method != "GET")
            return notAllowed("GET");
        return mailsJson(request);
    }
    if (path == u"/verify") {
        if (request.method != "GET")
            return notAllowed("GET");
        return verify(request);
    }
    if (path == u"/reset") {
        if (request.method == "GET")
            return resetForm(request);
        if (request.method == "POST")
            return resetSubmit(request);
        return notAllowed("GET, POST");
    }
    return messagePage(404, QStringLiteral("Not found"), QStringLiteral("There is no page at this address."));
}

HttpResponse OutboxService::listPage()
{
    const QList<Mail> mails = _store.mails();
    QString body = QStringLiteral("<h1>Liftora dev outbox</h1>\n<p class=\"note\">Mails the "
                                  "local backend has sent. Nothing leaves this machine.</p>\n");
    if (mails.isEmpty()) {
        body += QStringLiteral("<p>No mails yet.</p>");
    } else {
        body += QStringLiteral("<table>\n<tr><th>Sent</th><th>To</th><th>Subject</th></tr>\n");
        // The store returns mails by ascending id; walking backwards puts the newest on top.
        for (auto it = mails.crbegin(); it != mails.crend(); ++it) {
            body += QStringLiteral("<tr><td>%1</td><td>%2</td><td><a href=\"/mail/%3\">%4</a>"
                                   "</td></tr>\n")
                        .arg(html::escape(localTime(it->createdAt)), html::escape(it->recipient),
                             QString::number(it->id), html::escape(it->subject));
        }
        body += QStringLiteral("</table>");
    }
    return HttpResponse::html(200, html::page(QStringLiteral("Liftora dev outbox"), body));
}

// Text that is not a number and a number without a mail end in the same 404; the store is not
// asked for the former.
HttpResponse OutboxService::mailPage(const QString &idText)
{
    bool ok = false;
    const qint64 id = idText.toLongLong(&ok);
    const auto mail = ok ? _store.mail(id) : std::nullopt;
    if (!mail)
        return messagePage(404, QStringLiteral("Not found"), QStringLiteral("There is no mail with this number."));
    // All five values go in with one arg() call, so percent signs in a mail's subject, text or
    // link are not mistaken for markers. The link is escaped too, as it stands inside a quoted
    // attribute.
    const QString body =
        QStringLiteral("<h1>%1</h1>\n<p>To: %2<br>Sent: %3</p>\n<pre>%4</pre>\n"
                       "<p><a href=\"%5\">Open the link of this mail</a></p>\n"
                       "<p><a href=\"/\">Back to the outbox</a></p>")
            .arg(html::escape(mail->subject), html::escape(mail->recipient), html::escape(localTime(mail->createdAt)),
                 html::escape(mail->text), html::escape(mail->link));
    return HttpResponse::html(200, html::page(mail->subject, body));
}

// Lists the mails oldest first, the opposite of the page.
HttpResponse OutboxService::mailsJson(const HttpRequest &request)
{
    const QString to = request.hasQueryValue(QStringLiteral("to"))
                           ? Store::normaliseEmail(request.queryValue(QStringLiteral("to")))
                           : QString();
    // Made an array explicitly: a default Json is null, and without a match the answer would carry
    // null instead of an empty list.
    Json list = Json::array();
    for (const Mail &mail : _store.mails()) {
        if (!to.isEmpty() && mail.recipient != to)
            continue;
        list.push_back({{"id", mail.id},
                        {"to", toStd(mail.recipient)},
                        {"subject", toStd(mail.subject)},
                        {"text", toStd(mail.text)},
                        {"link", toStd(mail.link)},
                        {"createdAt", toStd(isoUtcMs(mail.createdAt))}});
    }
    return HttpResponse::json(200, {{"mails", list}});
}

// Opening the link is the confirmation, so this GET changes the store. The token is deleted as it
// is taken, which means that a second visit to the same link gets the 400 page although the
// address is confirmed by then.
HttpResponse OutboxService::verify(const HttpRequest &request)
{
    const QString token = request.queryValue(QStringLiteral("token"));
    const auto userId = token.isEmpty()
                            ? std::nullopt
                            : _store.takeMailToken(crypto::tokenDigest(token.toUtf8()), QStringLiteral("verify"));
    // The token may name an account that is gone, so the user is looked up before anything is
    // confirmed.
    const auto user = userId ? _store.userById(*userId) : std::nullopt;
    if (!user)
        return messagePage(400, QStringLiteral("Link not valid"),
                           QStringLiteral("This confirmation link is unknown, used or expired. "
                                          "Ask the app for a new confirmation mail."));
    _store.setEmailVerified(user->id);
    return messagePage(200, QStringLiteral("E-mail address confirmed"),
                       QStringLiteral("%1 is confirmed. Go back to Liftora and sign in.").arg(user->email));
}

// Peeks at the token instead of taking it, so that showing or reloading the form does not use up
// the link.
HttpResponse OutboxService::resetForm(const HttpRequest &request)
{
    const QString token = request.queryValue(QStringLiteral("token"));
    if (token.isEmpty() || !_store.peekMailToken(crypto::tokenDigest(token.toUtf8()), QStringLiteral("reset")))
        return messagePage(400, QStringLiteral("Link not valid"),
                           QStringLiteral("This reset link is unknown, used or expired. Ask "
                                          "the app for a new one."));
    return HttpResponse::html(200, resetFormPage(token, {}));
}

// The steps run from cheap to final: form type, link, password, and only then the token is taken
// and the account changed. Up to that point a refusal leaves the store as it was.
HttpResponse OutboxService::resetSubmit(const HttpRequest &request)
{
    if (request.mediaType() != "application/x-www-form-urlencoded")
        return messagePage(415, QStringLiteral("Not a form"), QStringLiteral("Send the reset form as a web form."));
    const FormFields form = parseForm(request.body);
    const QString token = form.value(QStringLiteral("token"));
    const QString digest = crypto::tokenDigest(token.toUtf8());
    // Checked before the password, so that a dead link is reported as such and not answered with a
    // form that could never succeed.
    if (token.isEmpty() || !_store.peekMailToken(digest, QStringLiteral("reset")))
        return messagePage(400, QStringLiteral("Link not valid"),
                           QStringLiteral("This reset link is unknown, used or expired. Ask "
                                          "the app for a new one."));
    const QString password = form.value(QStringLiteral("password"));
    QString problem = passwordProblem(password);
    // The repeat is compared only when the password itself passes, so one problem is shown at a
    // time.
    if (problem.isEmpty() && password != form.value(QStringLiteral("confirm")))
        problem = QStringLiteral("The two passwords differ.");
    // The form comes back with the same token, which still works because it has only been peeked
    // at.
    if (!problem.isEmpty())
        return HttpResponse::html(400, resetFormPage(token, problem));

    // Taking repeats the lookup and deletes the token, so a result from the earlier peek is not
    // relied on. The password is written only if this second lookup gives an existing user.
    const auto userId = _store.takeMailToken(digest, QStringLiteral("reset"));
    if (!userId || !_store.userById(*userId))
        return messagePage(400, QStringLiteral("Link not valid"),
                           QStringLiteral("The account of this link no longer exists."));
    _store.setPasswordHash(*userId, crypto::hashPassword(password, _options.passwordIterations));
    // A new password ends every session of the account.
    _store.revokeUserTokens(*userId);
    return messagePage(200, QStringLiteral("Password changed"),
                       QStringLiteral("Your new password is set. Go back to Liftora and sign "
                                      "in with it."));
}

} // namespace liftora::devserver
