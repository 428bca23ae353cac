#pragma once

#include <QByteArray>

namespace liftora::test {

// What AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer wrote into a child
// process's output, from its first report's line on; empty when none. The children the tests
// start (the stand-in, the app) are built with the suite's sanitizers, and their reports must
// fail the test that started them.
inline QByteArray sanitizerReportIn(const QByteArray &output)
{
    qsizetype first = -1;
    for (const char *marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                               ": runtime error: ", "SUMMARY: UndefinedBehaviorSanitizer"}) {
        const qsizetype at = output.indexOf(marker);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    if (first < 0)
        return {};
    // From the start of that line: UBSan puts the source position before its marker.
    return output.mid(output.lastIndexOf('\n', first) + 1);
}

} // namespace liftora::test
