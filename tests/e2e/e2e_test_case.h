#pragma once

#include "app_under_test.h"

#include <QObject>
#include <QTest>

#include <memory>

namespace liftora::e2e {

// The base of an end-to-end suite. A scenario launches its own app; after every scenario the
// base fails it on QML warnings or errors in the app's output (AppUnderTest::qmlProblemsIn) and
// on a faulty exit (ExitReport::fault), saves what a failed scenario leaves (capture.png while
// the app still runs, app-output.log) under <build>/e2e-artifacts/<suite>/<scenario>/, and stops
// the app. Suites derive from it and declare no init() or cleanup() of their own.
class E2eTestCase : public QObject {
    Q_OBJECT
protected:
    // Starts a fresh app for the running scenario; one per scenario (restart it through
    // app().stop() and app().start(), which keep its folders).
    bool launch(AppOptions options = {});
    // The scenario's app; an unstarted one before launch(), whose calls fail.
    AppUnderTest &app();
    // Captures the content area once it has settled (a page pushed a moment ago may still
    // slide in), checks it is a PNG and keeps it as <name>.png when LIFTORA_CAPTURE_DIR is set.
    void keepCapture(const QString &name);

private Q_SLOTS:
    void cleanup();

private:
    void saveArtifacts(const QByteArray &png);

    std::unique_ptr<AppUnderTest> m_app;
};

} // namespace liftora::e2e

// QVERIFY with the app's last error as the message; for every AppUnderTest call that reports
// success as a bool.
#define E2E_VERIFY(statement) QVERIFY2(statement, qPrintable(app().lastError()))
