/*
 * Turns plain text into HTML-safe text and wraps finished HTML in the shared page layout with its
 * inline style.
 */
#include "html.h"

namespace liftora::devserver::html {

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // One pass over the input, so the ampersands written here are not escaped again: a<b&c becomes
    // a&lt;b&amp;c.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString page(const QString &title, const QString &body)
{
    // One arg call fills both markers, so inserted text is not searched for markers: a title such
    // as "50%2" stays as it is, where chained calls would put the body into it. The body goes in
    // unescaped, so callers must escape plain text in it first. In the styles a percent sign must
    // not be followed by a digit, or arg would take it for a marker.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<title>%1</title>\n<style>\n"
                          "body{font-family:system-ui,sans-serif;background:#f5f7fa;color:#1a202c;"
                          "margin:0;padding:32px}\n"
                          "main{max-width:760px;margin:0 auto;background:#fff;border-radius:12px;"
                          "padding:24px 32px;box-shadow:0 4px 16px rgba(0,0,0,.08)}\n"
                          "h1{font-size:22px}table{border-collapse:collapse;width:100%}\n"
                          "td,th{text-align:left;padding:6px 8px;border-bottom:1px solid #e2e8f0}\n"
                          "pre{white-space:pre-wrap;background:#f7fafc;padding:12px;border-radius:8px}\n"
                          "label{display:block;margin:12px 0 4px}input[type=email],input[type=password]"
                          "{width:100%;padding:8px;box-sizing:border-box}\n"
                          "button{margin-top:16px;margin-right:8px;padding:8px 16px}\n"
                          ".error{color:#c53030}.note{color:#4a5568}\n"
                          "</style>\n</head>\n<body>\n<main>\n%2\n</main>\n</body>\n</html>\n")
        .arg(escape(title), body);
}

} // namespace liftora::devserver::html
