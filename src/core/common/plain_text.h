#pragma once

#include <QString>
#include <QStringView>

namespace liftora {

// Names and descriptions are typed text: a control character in one (a tab a field let through,
// an escape from a paste) breaks look-ups by name and shows as a box. A description keeps its
// line breaks, a name has one line.
enum class TextLines { one, many };

inline bool isStrayControl(QChar c, TextLines lines)
{
    if (c.category() != QChar::Other_Control)
        return false;
    return !(lines == TextLines::many && c == QLatin1Char('\n'));
}

// Whether `text` holds a control character it may not (no allocation: the store's write check
// calls it for every row).
inline bool hasControlCharacter(QStringView text, TextLines lines)
{
    for (const QChar c : text) {
        if (isStrayControl(c, lines))
            return true;
    }
    return false;
}

// `text` without those characters. A tab or line break between two words becomes one space, so
// the words stay apart; any other control character just goes, and the typed spaces are kept as
// they are. Text of many lines keeps its line breaks, CR LF and a lone CR as one LF.
inline QString withoutControlCharacters(const QString &text, TextLines lines)
{
    if (!hasControlCharacter(text, lines))
        return text;
    QString out;
    out.reserve(text.size());
    bool separate = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (lines == TextLines::many && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out.append(QLatin1Char('\n'));
            separate = false;
            continue;
        }
        if (isStrayControl(c, lines)) {
            if (c.isSpace())
                separate = separate || (!out.isEmpty() && !out.back().isSpace());
            continue;
        }
        if (separate && !c.isSpace())
            out.append(QLatin1Char(' '));
        separate = false;
        out.append(c);
    }
    return out;
}

} // namespace liftora
