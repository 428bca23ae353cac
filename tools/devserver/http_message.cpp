/*
 * Turns raw request data into values that handlers can use, and builds their responses. The
 * lookups give back an empty value for a missing header, query item or form field, so callers test
 * for emptiness. Bodies go through parseForm or parseJsonBody, which report trouble through
 * `duplicates` and `ok` and leave the refusal to the caller. The response builders return plain
 * values, which withHeader can extend in a chain.
 */
#include "http_message.h"

#include "core/common/json_depth.h"

#include <QDateTime>

namespace liftora::devserver {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray HttpRequest::mediaType() const
{
    QByteArray type = header("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    if (semicolon >= 0)
        type.truncate(semicolon);
    return type.trimmed().toLower();
}

QString HttpRequest::queryValue(const QString &key) const
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

bool HttpRequest::hasQueryValue(const QString &key) const
{
    return query.hasQueryItem(key);
}

HttpResponse &HttpResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends without looking for the name: a header that a builder has already set would then be
    // in the list twice.
    headers.append(HeaderList::value_type(name, value));
    return *this;
}

HttpResponse HttpResponse::json(int status, const Json &body)
{
    HttpResponse response;
    response.status = status;
    // With the `replace` handler, bytes that are not valid UTF-8 become U+FFFD; the default
    // handler would throw here.
    response.body = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
    response.headers.append(HeaderList::value_type("Content-Type", "application/json"));
    return response;
}

HttpResponse HttpResponse::html(int status, const QString &page)
{
    HttpResponse response;
    response.status = status;
    response.body = page.toUtf8();
    response.headers.append(HeaderList::value_type("Content-Type", "text/html; charset=utf-8"));
    // Pages hold tokens in links and forms: keep them out of caches, referrers and frames.
    response.headers.append(HeaderList::value_type("Cache-Control", "no-store"));
    response.headers.append(HeaderList::value_type("Referrer-Policy", "no-referrer"));
    response.headers.append(HeaderList::value_type("X-Frame-Options", "DENY"));
    response.headers.append(
        HeaderList::value_type("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"));
    return response;
}

HttpResponse HttpResponse::empty(int status)
{
    HttpResponse response;
    response.status = status;
    return response;
}

HttpResponse HttpResponse::redirect(const QUrl &to)
{
    HttpResponse response;
    response.status = 302;
    response.headers.append(HeaderList::value_type("Location", to.toEncoded()));
    response.headers.append(HeaderList::value_type("Cache-Control", "no-store"));
    response.headers.append(HeaderList::value_type("Referrer-Policy", "no-referrer"));
    return response;
}

QString FormFields::value(const QString &key) const
{
    const auto it = values.find(key);
    return it == values.end() ? QString() : it->second;
}

FormFields parseForm(const QByteArray &body)
{
    FormFields form;
    // Splitting comes before decoding, so an encoded separator stays part of its value: "a=1%262"
    // gives a = "1&2". Only the first "=" divides a pair: "a=b=c" gives "b=c", and "a" alone gives
    // an empty value.
    for (const QByteArray &pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        QByteArray key = equals < 0 ? pair : pair.left(equals);
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Must come before percent decoding, or a real plus sent as "%2B" would turn into a blank
        // too.
        key.replace('+', ' ');
        value.replace('+', ' ');
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(key));
        // Compared after decoding, so "a=1&%61=2" counts as a repeat of "a". A key sent three
        // times is listed twice.
        if (form.values.count(name)) {
            form.duplicates.append(name);
            continue;
        }
        form.values.emplace(name, QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return form;
}

Json parseJsonBody(const QByteArray &body, bool *ok)
{
    // Refused before anything is built: the handlers copy and print what they read.
    if (jsonNestsDeeperThan(std::string_view(body.constData(), std::size_t(body.size())))) {
        *ok = false;
        return Json();
    }
    // The last argument turns exceptions off: bad input yields a discarded value, which must not
    // be used as JSON, so callers look at `ok` first.
    Json value = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    *ok = !value.is_discarded();
    return value;
}

QString textOf(const Json &value)
{
    // The type test is needed because get<std::string>() throws on a number, null or object.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString isoUtcMs(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace liftora::devserver
