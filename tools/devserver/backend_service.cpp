/*
 * Answers the HTTP requests of the account and sync interface. handle() picks the operation by
 * path and method: registration and the two mail requests work without sign-in, while sync and
 * profile first pass signedIn(), which turns a bearer token into a User. The operations check the
 * input, call the store and, for mails, the outbox, and answer in JSON. Checks that can fail
 * return an empty optional and leave the finished error answer in `refusal`, which the caller
 * returns as it is.
 */
#include "backend_service.h"

#include "crypto.h"
#include "sync_wire.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace liftora::devserver {

namespace {

// All four limits are inclusive, and the text lengths count UTF-16 units as QString::size() does.
// The messages in updateProfile repeat these numbers as text, so both have to change together.
constexpr int kMaxDisplayName = 100;
constexpr int kMaxLocale = 64;
constexpr double kMinBodyWeight = 20;
constexpr double kMaxBodyWeight = 400;

HttpResponse detail(int status, const QString &text)
{
    return HttpResponse::json(status, {{"detail", toStd(text)}});
}

// HTTP requires a 405 to name the permitted methods in an Allow header.
HttpResponse notAllowed(const QByteArray &allow)
{
    return detail(405, QStringLiteral("Method not allowed.")).withHeader("Allow", allow);
}

// An unset value becomes JSON null, so the key stays in the answer instead of disappearing.
Json optText(const std::optional<QString> &value)
{
    return value ? Json(toStd(*value)) : Json();
}

// The JSON object body of a request, or the 400/415 answer.
std::optional<Json> objectBody(const HttpRequest &request, HttpResponse *refusal)
{
    // The checks run from the outside in: media type (415), syntax (400), then shape (400). A list
    // such as [1] is valid JSON and gets as far as the last one.
    if (request.mediaType() != "application/json") {
        *refusal = detail(415, QStringLiteral("Send the body as JSON (Content-Type "
                                              "application/json)."));
        return std::nullopt;
    }
    bool ok = false;
    Json body = parseJsonBody(request.body, &ok);
    if (!ok) {
        *refusal = detail(400, QStringLiteral("The body is not valid JSON."));
        return std::nullopt;
    }
    if (!body.is_object()) {
        *refusal = detail(400, QStringLiteral("The body must be a JSON object."));
        return std::nullopt;
    }
    return body;
}

// The "email" of a mail request, or the 400 answer.
std::optional<QString> emailOf(const Json &body, HttpResponse *refusal)
{
    // A missing key reads as null and so gets the same 400 as a value of the wrong type.
    const Json email = body.value("email", Json());
    if (!email.is_string() || !isPlausibleEmail(textOf(email).trimmed())) {
        *refusal = detail(400, QStringLiteral("\"email\" must be an e-mail address."));
        return std::nullopt;
    }
    // Trimmed just as it was for the check, so " a@b " is accepted and passed on as "a@b".
    return textOf(email).trimmed();
}

} // namespace

bool isPlausibleEmail(const QString &email)
{
    if (email.isEmpty() || email.size() > 254)
        return false;
    for (const QChar c : email) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    // Exactly one @ with something on both sides. "a@b" passes with the sign at 1 of 3 characters;
    // "@b" fails at position 0, "a@@b" has different first and last positions, and "a@" ends with
    // it. No dot is required after the sign.
    const qsizetype at = email.indexOf(u'@');
    return at > 0 && at == email.lastIndexOf(u'@') && at < email.size() - 1;
}

// Used for both reading and updating the profile, so the two give the same shape. Times are
// written as ISO text in UTC with milliseconds.
Json BackendService::profileJson(const User &user)
{
    return {{"id", toStd(user.id)},
            {"displayName", optText(user.displayName)},
            {"avatarUrl", optText(user.avatarUrl)},
            {"birthDate", optText(user.birthDate)},
            {"bodyWeightKg", user.bodyWeightKg ? Json(*user.bodyWeightKg) : Json()},
            {"weightUnit", optText(user.weightUnit)},
            {"distanceUnit", optText(user.distanceUnit)},
            {"locale", optText(user.locale)},
            {"createdAt", toStd(isoUtcMs(user.createdAt))},
            {"updatedAt", toStd(isoUtcMs(user.updatedAt))}};
}

HttpResponse BackendService::handle(const HttpRequest &request)
{
    const QString &path = request.path;
    const QByteArray &method = request.method;

    // Signed-out endpoints.
    if (path == u"/api/auth/register")
        return method == "POST" ? registerAccount(request) : notAllowed("POST");
    if (path == u"/api/auth/resend-verification")
        return method == "POST" ? resendVerification(request) : notAllowed("POST");
    if (path == u"/api/auth/forgot-password")
        return method == "POST" ? forgotPassword(request) : notAllowed("POST");

    // An unknown path gets 404 before any token is looked at. For the known ones sign-in comes
    // before the method check, so a GET on the push path without a token is answered with 401, not
    // 405.
    const bool known = path == u"/api/sync/push" || path == u"/api/sync/pull" || path == u"/api/auth/me";
    if (!known)
        return detail(404, QStringLiteral("Not found."));

    HttpResponse refusal;
    const auto user = signedIn(request, &refusal);
    if (!user)
        return refusal;

    if (path == u"/api/sync/push")
        return method == "POST" ? push(*user, request) : notAllowed("POST");
    if (path == u"/api/sync/pull")
        return method == "GET" ? pull(*user, request) : notAllowed("GET");
    // Only /api/auth/me is left at this point, so the method alone decides.
    if (method == "GET")
        return HttpResponse::json(200, profileJson(*user));
    if (method == "PUT")
        return updateProfile(*user, request);
    if (method == "DELETE") {
        // A token issued earlier may still be valid after this, but signedIn() then finds no user
        // for it and answers 401.
        _store.deleteUser(user->id);
        return HttpResponse::empty(204);
    }
    return notAllowed("GET, PUT, DELETE");
}

std::optional<User> BackendService::signedIn(const HttpRequest &request, HttpResponse *refusal)
{
    // Fills the answer and returns the empty optional in one step, so each failing check is a
    // single return. The WWW-Authenticate header is what HTTP expects with a 401.
    auto refuse = [&](const QString &why) {
        *refusal = detail(401, why).withHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        return std::nullopt;
    };
    const QByteArray header = request.header("Authorization").trimmed();
    if (header.isEmpty())
        return refuse(QStringLiteral("Sign-in required: send \"Authorization: Bearer <access "
                                     "token>\"."));
    // The scheme is compared without regard to case, with its blank: "BEARER abc" passes and the
    // token starts at index 7. A header with the scheme alone lost its trailing blank to the
    // trimming above and fails here.
    if (!header.left(7).toLower().startsWith("bearer ") || header.mid(7).trimmed().isEmpty())
        return refuse(QStringLiteral("The Authorization header must be \"Bearer <access "
                                     "token>\"."));
    QString why;
    const auto subject = _tokens.subject(header.mid(7).trimmed(), &why);
    if (!subject)
        return refuse(why);
    // The token proves only who it was issued to; the account is looked up for each request
    // because it may have been deleted since.
    auto user = _store.userById(*subject);
    if (!user)
        return refuse(QStringLiteral("The account of this token no longer exists."));
    return user;
}

HttpResponse BackendService::push(const User &user, const HttpRequest &request)
{
    HttpResponse refusal;
    // Any JSON value is read here, so that a list or text gets the push's own message.
    if (request.mediaType() != "application/json")
        return detail(415, QStringLiteral("Send the body as JSON (Content-Type "
                                          "application/json)."));
    bool ok = false;
    const Json body = parseJsonBody(request.body, &ok);
    if (!ok)
        return detail(400, QStringLiteral("The body is not valid JSON."));
    std::vector<SyncRow> rows;
    QString error;
    // The whole body is read into rows before the store is touched, so a malformed one writes
    // nothing.
    if (!readPushBody(body, &rows, &error))
        return detail(400, error);
    // The owner is the id of the signed-in user, not something taken from the body.
    const Store::PushResult result = _store.pushRows(user.id, rows);
    return HttpResponse::json(
        200, {{"received", rows.size()}, {"written", result.written}, {"unchanged", result.unchanged}});
}

HttpResponse BackendService::pull(const User &user, const HttpRequest &request)
{
    // Stays empty when the query has no "since". A "since" that is present but blank is not a
    // valid time and gets the 400.
    std::optional<qint64> since;
    if (request.hasQueryValue(QStringLiteral("since"))) {
        const QDateTime at = QDateTime::fromString(request.queryValue(QStringLiteral("since")), Qt::ISODateWithMs);
        if (!at.isValid())
            return detail(400, QStringLiteral("\"since\" must be a serverTimestamp of an earlier "
                                              "pull (ISO 8601)."));
        since = at.toMSecsSinceEpoch();
    }
    // The answer is written as the rows are read: {"serverTimestamp": ..., "<kind>": [...], ...}.
    class Body : public Store::PullSink {
    public:
        // Opens the object, so it has to be called before the first kind.
        void position(qint64 at) override
        {
            text += "{\"serverTimestamp\":";
            text += QByteArray::fromStdString(Json(toStd(isoUtcMs(at))).dump());
        }
        // Closes the list of the previous kind, if there was one, and opens the next. Two kinds a
        // and b, the second without rows, give ,"a":[{…},{…}],"b":[ and the final brackets follow
        // after the pull.
        void kind(const QString &kind) override
        {
            if (!kinds.isEmpty())
                text += ']';
            kinds.append(kind);
            text += ",\"" + kind.toUtf8() + "\":[";
            first = true;
        }
        // The row is copied in unparsed and must therefore be complete JSON already. The comma
        // goes before each row but the first of its kind.
        void row(const char *json, int size) override
        {
            if (!first)
                text += ',';
            first = false;
            text.append(json, size);
        }
        QByteArray text;
        QStringList kinds;
        bool first = true;
    } body;
    _store.pullRows(user.id, since, syncKinds(), body);
    // The last list is still open if there was any kind; without one there is only the object to
    // close.
    if (!body.kinds.isEmpty())
        body.text += ']';
    body.text += '}';
    HttpResponse response;
    response.body = std::move(body.text);
    // Set by hand because the text is already serialized and does not pass through
    // HttpResponse::json.
    response.headers.append(HeaderList::value_type("Content-Type", "application/json"));
    return response;
}

HttpResponse BackendService::updateProfile(const User &user, const HttpRequest &request)
{
    HttpResponse refusal;
    const auto body = objectBody(request, &refusal);
    if (!body)
        return refusal;
    // Collects the changes of a partial update. A key that is absent leaves its field unassigned,
    // while an explicit null assigns an empty value. Keys other than the four checked below are
    // ignored.
    ProfileChange change;
    if (body->contains("displayName")) {
        const Json value = (*body)["displayName"];
        if (!value.is_null() && (!value.is_string() || textOf(value).size() > kMaxDisplayName))
            return detail(400, QStringLiteral("\"displayName\" must be null or a text of at most "
                                              "100 characters."));
        change.displayName = value.is_null() ? std::nullopt : std::optional(textOf(value));
    }
    if (body->contains("birthDate")) {
        const Json value = (*body)["birthDate"];
        const QString text = textOf(value);
        // The length check demands the padded ten-character form, and the parsed date rejects days
        // that do not exist, such as 2023-02-30. The text itself is kept, not the date.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!value.is_null() && (!value.is_string() || text.size() != 10 || !date.isValid()))
            return detail(400, QStringLiteral("\"birthDate\" must be null or a date in the form "
                                              "yyyy-MM-dd."));
        change.birthDate = value.is_null() ? std::nullopt : std::optional(text);
    }
    if (body->contains("bodyWeightKg")) {
        const Json value = (*body)["bodyWeightKg"];
        // The type is tested first because get<double>() needs a number. NaN would slip past both
        // range comparisons, as each is false for it, so finiteness has its own test. Exactly 20
        // and 400 are accepted.
        if (!value.is_null()
            && (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < kMinBodyWeight
                || value.get<double>() > kMaxBodyWeight))
            return detail(400, QStringLiteral("\"bodyWeightKg\" must be null or a number from 20 "
                                              "to 400."));
        change.bodyWeightKg = value.is_null() ? std::nullopt : std::optional(value.get<double>());
    }
    if (body->contains("locale")) {
        const Json value = (*body)["locale"];
        if (!value.is_null() && (!value.is_string() || textOf(value).size() > kMaxLocale))
            return detail(400, QStringLiteral("\"locale\" must be null or a text of at most 64 "
                                              "characters."));
        change.locale = value.is_null() ? std::nullopt : std::optional(textOf(value));
    }
    // Reached only when every given field has passed, so one bad field means that none is saved.
    // An empty result means the account vanished after sign-in, hence the 401.
    const auto updated = _store.updateProfile(user.id, change);
    if (!updated)
        return detail(401, QStringLiteral("The account of this token no longer exists."));
    return HttpResponse::json(200, profileJson(*updated));
}

HttpResponse BackendService::registerAccount(const HttpRequest &request)
{
    HttpResponse refusal;
    const auto body = objectBody(request, &refusal);
    if (!body)
        return refusal;
    const auto email = emailOf(*body, &refusal);
    if (!email)
        return refusal;
    const Json password = body->value("password", Json());
    if (!password.is_string())
        return detail(400, QStringLiteral("\"password\" must be a text."));
    // An empty text means that the password is acceptable; otherwise it is the message for the
    // client.
    const QString problem = passwordProblem(textOf(password));
    if (!problem.isEmpty())
        return detail(400, problem);
    if (_store.userByEmail(*email))
        return detail(409, QStringLiteral("An account with this e-mail address exists "
                                          "already."));
    // The store receives the hash, never the password. The final false creates the account as not
    // yet confirmed.
    const User user =
        _store.createUser(*email, crypto::hashPassword(textOf(password), _options.passwordIterations), false);
    _outbox.sendVerification(user);
    return HttpResponse::json(201, {{"id", toStd(user.id)}, {"email", toStd(user.email)}, {"emailVerified", false}});
}

HttpResponse BackendService::resendVerification(const HttpRequest &request)
{
    HttpResponse refusal;
    const auto body = objectBody(request, &refusal);
    if (!body)
        return refusal;
    const auto email = emailOf(*body, &refusal);
    if (!email)
        return refusal;
    // The same answer for every address, so it does not tell which ones have accounts.
    if (const auto user = _store.userByEmail(*email); user && !user->emailVerified)
        _outbox.sendVerification(*user);
    // Input in the wrong form is refused before this point; an unknown or already confirmed
    // address arrives here with no mail sent.
    return detail(202, QStringLiteral("If this address belongs to an account that is not "
                                      "confirmed yet, a new confirmation mail is on its way."));
}

HttpResponse BackendService::forgotPassword(const HttpRequest &request)
{
    HttpResponse refusal;
    const auto body = objectBody(request, &refusal);
    if (!body)
        return refusal;
    const auto email = emailOf(*body, &refusal);
    if (!email)
        return refusal;
    // Unlike the confirmation mail, this one does not depend on whether the address is confirmed.
    // The answer below is the same with or without an account.
    if (const auto user = _store.userByEmail(*email))
        _outbox.sendPasswordReset(*user);
    return detail(202, QStringLiteral("If an account with this address exists, a mail with a "
                                      "reset link is on its way."));
}

} // namespace liftora::devserver
