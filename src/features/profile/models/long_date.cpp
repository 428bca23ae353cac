/*
 * Writes a calendar date with its month spelled out, in the order and words of a given language
 * tag. ICU picks the pattern for the locale; an invalid date gives an empty text, and a failing
 * ICU step falls back to the ISO form.
 */
#include "long_date.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace liftora {

QString formatLongDate(const QDate &date, const QString &languageTag)
{
    if (!date.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(languageTag.toStdString(), status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    // Only the fields are asked for; the locale sets their order: "10. Dezember 1990" for "de",
    // "December 10, 1990" for "en".
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    // The calendar day itself: noon UTC formatted in UTC never shifts to a neighbouring day.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    const UDate at = double(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    format.format(at, out);
    // Both sides hold UTF-16; the length is passed because getBuffer() need not end in a null.
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace liftora
