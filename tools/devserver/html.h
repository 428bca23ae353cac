#pragma once

#include <QString>

namespace liftora::devserver::html {

// Text made safe for HTML content and quoted attribute values.
QString escape(const QString &text);

// A complete page around `body` (already HTML): title escaped here.
QString page(const QString &title, const QString &body);

} // namespace liftora::devserver::html
