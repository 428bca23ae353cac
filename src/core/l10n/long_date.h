#pragma once

#include <QDate>
#include <QString>

namespace liftora {

// A long date ("1. März 2025", "March 1, 2025", "1 mars 2025"): ICU's best pattern for the
// skeleton "yMMMMd" in the conventions of the language tag.
QString formatLongDate(const QDate &date, const QString &languageTag);

} // namespace liftora
