#pragma once

#include <QString>
#include <QStringView>

namespace liftora::transfer {

// The most of a value (a field, a path, an id) that a message quotes: a file may hold a line of
// a hundred megabytes, and the message goes to notices, the log and the assistant.
inline constexpr qsizetype kMaxShownValue = 80;

// `value` as a message quotes it: at most kMaxShownValue characters, the middle of a longer one
// given as "…" (the start and the end, e.g. a path's file name, stay readable); line breaks,
// tabs and other control characters as blanks, so the message stays one line.
QString shownValue(QStringView value);

} // namespace liftora::transfer
