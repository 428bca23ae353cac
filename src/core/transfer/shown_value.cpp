#include "shown_value.h"

namespace liftora::transfer {

namespace {

// Never cuts between the halves of a surrogate pair.
qsizetype headEnd(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

qsizetype tailStart(QStringView text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at + 1 : at;
}

} // namespace

QString shownValue(QStringView value)
{
    QString out;
    if (value.size() <= kMaxShownValue) {
        out = value.toString();
    } else {
        // 50 from the start, the ellipsis, 29 from the end.
        constexpr qsizetype head = 50;
        constexpr qsizetype tail = kMaxShownValue - head - 1;
        out = value.left(headEnd(value, head)).toString() + QChar(0x2026)
              + value.mid(tailStart(value, value.size() - tail)).toString();
    }
    for (QChar &ch : out)
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    return out;
}

} // namespace liftora::transfer
