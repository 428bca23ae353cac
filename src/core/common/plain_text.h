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

// `text` without those characters. A run of them between two words becomes one space, so the
// words stay apart; at either end it just goes, and the typed spaces are kept as they are.
inline QString withoutControlCharacters(const QString &text, TextLines lines)
{
    if (!hasControlCharacter(text, lines))
        return text;
    QString out;
    out.reserve(text.size());
    bool separate = false;
    for (const QChar c : text) {
        if (isStrayControl(c, lines)) {
            separate = !out.isEmpty() && !out.back().isSpace();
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
