#pragma once

// What the fuzz targets share: a check that stops the run on a broken promise (libFuzzer
// reports an abort as a crash and keeps the input), and the one application object that Qt's
// objects need.

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort(); \
        } \
    } while (false)

namespace liftora::fuzz {

// Made once per process; its messages stay quiet so that the fuzzer's own output is readable.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace liftora::fuzz
