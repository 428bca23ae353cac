#include "long_date.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>

namespace liftora {

namespace {
// Making the pattern and the formatter costs about as much as a millisecond; a list of dates
// formats dozens at once, so the formatter of the last language is kept. Per thread: a
// formatter must not format on two threads at once.
struct LongDateFormat {
    QString languageTag;
    std::unique_ptr<icu::SimpleDateFormat> format; // none: ICU has no pattern for the tag
};

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const QString &languageTag)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(languageTag.toStdString(), status);
    if (U_FAILURE(status))
        return nullptr;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMMd"), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // The calendar day itself: noon UTC formatted in UTC never shifts to a neighbouring day.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString("UTC")));
    return format;
}
} // namespace

QString formatLongDate(const QDate &date, const QString &languageTag)
{
    if (!date.isValid())
        return {};
    thread_local std::optional<LongDateFormat> last;
    if (!last || last->languageTag != languageTag)
        last = LongDateFormat{languageTag, makeFormat(languageTag)};
    if (!last->format)
        return date.toString(Qt::ISODate);
    const UDate at = double(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    last->format->format(at, out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace liftora
