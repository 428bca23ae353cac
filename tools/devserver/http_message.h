#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <map>

namespace liftora::devserver {

using Json = nlohmann::ordered_json;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// A request copied out of the server's parser, so that it can outlive the parser's turn (a
// delayed answer).
struct HttpRequest {
    QByteArray method; // "GET", "POST", ...
    QString path; // decoded, without the query
    QUrlQuery query;
    HeaderList headers;
    QByteArray body;

    // The first header of that name, compared without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    // The media type of "Content-Type", lower-cased, without parameters.
    QByteArray mediaType() const;
    // The query parameter's first value, fully decoded.
    QString queryValue(const QString &key) const;
    bool hasQueryValue(const QString &key) const;
};

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;

    HttpResponse &withHeader(const QByteArray &name, const QByteArray &value);

    static HttpResponse json(int status, const Json &body);
    static HttpResponse html(int status, const QString &page);
    static HttpResponse empty(int status);
    static HttpResponse redirect(const QUrl &to);
};

// A form-encoded body (application/x-www-form-urlencoded): "+" is a blank, then percent
// decoding. Repeated keys keep their first value; keys listed in `duplicates`.
struct FormFields {
    std::map<QString, QString> values;
    QStringList duplicates;

    bool has(const QString &key) const { return values.count(key) != 0; }
    QString value(const QString &key) const;
};
FormFields parseForm(const QByteArray &body);

// Parses a JSON body; `ok` is false when it is not JSON at all, or nests deeper than
// kMaxJsonDepth.
Json parseJsonBody(const QByteArray &body, bool *ok);

// Text in JSON from a QString and back; the stand-in keeps strings as UTF-8.
inline std::string toStd(const QString &s)
{
    return s.toStdString();
}
QString textOf(const Json &value);

// "2025-03-01T13:05:09.123Z": the instant in UTC with milliseconds.
QString isoUtcMs(qint64 msecsSinceEpoch);
qint64 nowMs();

} // namespace liftora::devserver
