// The app as an assistant meets it: the session file, the bridge's answers, a capture of the
// content area, refused strangers, and a clean exit that takes the session file along.
#include "e2e_test_case.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>

using namespace liftora::e2e;

namespace {
// The banner while an assistant is connected: its 18-unit symbol row with 8 above and below.
constexpr int kBannerHeight = 34;
} // namespace

// Each scenario launches its own app, refusesWrongToken once per row. judgesQmlProblems is the
// exception: it feeds fixed text to a static function and needs no process.
class TestE2eBridge : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void writesSessionFile();
    void answersAppState();
    void refusesWrongToken_data();
    void refusesWrongToken();
    void capturesContentArea();
    void failsUnknownAction();
    void exitsCleanlyAndRemovesSessionFile();
    void judgesQmlProblems_data();
    void judgesQmlProblems();
};

void TestE2eBridge::writesSessionFile()
{
    E2E_VERIFY(launch());

    // The pattern fixes the key order and allows no spaces between keys, so a change in how the
    // file is written fails here. Group 1 is the port, which the log line below must repeat, and
    // group 2 the process id.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\{"version":1,"host":"127\.0\.0\.1","port":(\d+),"token":"[0-9a-f]{64}","pid":(\d+)\}$)"));
    const QString content = QString::fromUtf8(app().sessionFileContent());
    const auto match = shape.match(content);
    QVERIFY2(match.hasMatch(), qPrintable(content));
    QCOMPARE(match.captured(2).toLongLong(), app().pid());

    // Owner read and write, nothing for anyone else.
    const QFileDevice::Permissions others = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    const QFileDevice::Permissions mode = QFile::permissions(app().sessionFilePath());
    QVERIFY(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Compared through the mask because Qt also reports the current user's rights as separate
    // flags, which would make a comparison of the whole mode fail.
    QCOMPARE(mode & others, QFileDevice::Permissions());

    // Built from the port and path read above, so the file and the app's own log must agree on
    // where the bridge listens.
    E2E_VERIFY(app().waitForOutput(QStringLiteral("[mcp] bridge listening on ws://127.0.0.1:%1/mcp (handshake at %2)")
                                       .arg(match.captured(1), app().sessionFilePath())));
    // The store lands in the scenario's own documents folder, not the user's.
    E2E_VERIFY(app().waitUntil([&] { return QFile::exists(app().databasePath()); }, 10000));
}

void TestE2eBridge::answersAppState()
{
    E2E_VERIFY(launch());

    // Whatever route shows: its shape, and that we count as connected.
    const QJsonObject state = app().appState();
    // An empty object stands for a call that got no usable state; stopping here shows the app's
    // last error instead of a puzzling failure on a missing key.
    E2E_VERIFY(!state.isEmpty());
    QVERIFY(!state.value(u"route").toString().isEmpty());
    QVERIFY(state.value(u"route_title").isString());
    QVERIFY(state.value(u"available_actions").isArray());
    for (const QJsonValue &action : state.value(u"available_actions").toArray()) {
        const QJsonObject descriptor = action.toObject();
        QVERIFY(!descriptor.value(u"id").toString().isEmpty());
        QVERIFY(descriptor.value(u"description").isString());
        QVERIFY(descriptor.value(u"params_schema").isObject());
    }
    QCOMPARE(state.value(u"mcp_connected"), QJsonValue(true));
    // Asking for the state does not itself count as an executing action. The key is expected only
    // while a run_action is pending, as the exercises suite checks.
    QVERIFY(!state.contains(u"executing_action"));

    const QJsonObject focused = app().call(QStringLiteral("get_focused_context"));
    QCOMPARE(focused.value(u"ok"), QJsonValue(true));
    // The whole object is compared, so an additional key fails too. With nothing focused, type and
    // id are empty strings and extra is an empty object, not null or absent.
    QCOMPARE(focused.value(u"result").toObject(), (QJsonObject{{QStringLiteral("type"), QString()},
                                                               {QStringLiteral("id"), QString()},
                                                               {QStringLiteral("extra"), QJsonObject()}}));
}

void TestE2eBridge::refusesWrongToken_data()
{
    QTest::addColumn<QString>("token"); // "<session>": the session's own
    QTest::addColumn<bool>("capitals");
    QTest::addColumn<int>("status");

    // 101 is the HTTP answer that switches to the WebSocket protocol, so this row proves that the
    // handshake works and the 401 rows fail on the token alone.
    QTest::newRow("the session's token") << QStringLiteral("<session>") << false << 101;
    QTest::newRow("no token") << QString() << false << 401;
    QTest::newRow("another token") << QString(64, u'0') << false << 401;
    // The token is written in lower-case hex, and the bridge must compare it with case.
    QTest::newRow("the session's token in capitals") << QStringLiteral("<session>") << true << 401;
}

void TestE2eBridge::refusesWrongToken()
{
    QFETCH(QString, token);
    QFETCH(bool, capitals);
    QFETCH(int, status);
    E2E_VERIFY(launch());

    // The token exists only once the app has started, while the data rows are built before that,
    // so the row carries a marker that is replaced here.
    if (token == u"<session>")
        token = app().session().value(u"token").toString();
    if (capitals)
        token = token.toUpper();
    QList<QPair<QByteArray, QByteArray>> headers;
    // An empty token sends no header at all, rather than a header with an empty value.
    if (!token.isEmpty())
        headers.append({"X-Liftora-Mcp-Token", token.toLatin1()});
    QCOMPARE(app().handshakeStatus(QStringLiteral("/mcp"), headers), status);

    // Only refusals are logged this way, so the accepted row skips the wait, which would otherwise
    // run out.
    if (status == 401)
        E2E_VERIFY(app().waitForOutput(QStringLiteral("[mcp] rejected unauthenticated connection")));
    // The refused stranger leaves the assistant's own connection alone.
    E2E_VERIFY(!app().appState().isEmpty());
}

void TestE2eBridge::capturesContentArea()
{
    const QSize window(1024, 700);
    E2E_VERIFY(launch({.windowSize = window}));

    // All the window's width; its height less the banner above and the 3-unit strip below. The
    // banner grows in when we connect, so the content area shrinks for a moment: two captures
    // of the same size within one step of that animation (a busy machine) are no sign of its end.
    const QSize contentArea(window.width(), window.height() - kBannerHeight - 3);
    // Lives outside the lambda so that the last capture is left for the comparison. The wait's own
    // result is dropped because QCOMPARE reports both sizes on a mismatch. Here the goal is 1024
    // by 700 - 34 - 3 = 663.
    QImage image;
    (void)app().waitUntil(
        [&] {
            // Bytes that are no PNG give a null image, whose size cannot match, so a failed
            // capture just leads to another try.
            image = QImage::fromData(app().capturePng(), "PNG");
            return image.size() == contentArea;
        },
        10000);
    QCOMPARE(image.size(), contentArea);
}

void TestE2eBridge::failsUnknownAction()
{
    E2E_VERIFY(launch());

    const QJsonObject answer = app().runAction(QStringLiteral("nowhere.do_something"));
    // The failure arrives as an ordinary answer with ok set to false. The text is compared in full
    // because it tells the assistant which call to make next.
    QCOMPARE(answer.value(u"ok"), QJsonValue(false));
    QCOMPARE(answer.value(u"error").toString(),
             QStringLiteral("Exception: Unknown action \"nowhere.do_something\". Call get_app_state "
                            "to discover what is available on the current screen."));
}

void TestE2eBridge::exitsCleanlyAndRemovesSessionFile()
{
    E2E_VERIFY(launch());
    // Checked before the stop, or the absence below would prove nothing.
    QVERIFY(QFile::exists(app().sessionFilePath()));

    // cleanup() calls stop() again on this same app, so a second stop has to be harmless.
    const ExitReport exit = app().stop();
    QVERIFY2(exit.clean(), qPrintable(exit.describe()));
    QVERIFY(!QFile::exists(app().sessionFilePath()));
}

void TestE2eBridge::judgesQmlProblems_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("problems");

    QTest::newRow("binding loop") << QStringLiteral(
        "[warning] default: qrc:/qt/qml/Liftora/app/Main.qml:30:9: QML Item: Binding loop "
        "detected for property \"height\"")
                                  << 1;
    QTest::newRow("type error") << QStringLiteral(
        "[warning] default: file:///Page.qml:7: TypeError: Cannot read property 'x' of null")
                                << 1;
    // Two lines with no QML location, counted one each: the qml and js categories are enough at
    // warning or critical level.
    QTest::newRow("console.error and console.warn")
        << QStringLiteral("[critical] qml: the list broke\n[warning] js: deprecated call") << 2;
    // The reason on the second line belongs to the failure above it, so the two lines make one
    // problem.
    QTest::newRow("failed component with its reason below")
        << QStringLiteral("[warning] default: QQmlApplicationEngine failed to load component\n"
                          "qrc:/qt/qml/Liftora/app/Main.qml:4:1: module \"Foo\" is not installed")
        << 1;
    // Without a level and category in front, the QML location and the error's name have to be
    // enough.
    QTest::newRow("written past the logging")
        << QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml:3: ReferenceError: x is not defined") << 1;
    // Neither a word nor a level decides alone: the first line names a TypeError but is only debug
    // output, and the last two are warnings from categories that have nothing to do with QML.
    QTest::newRow("console.log, bridge and platform lines")
        << QStringLiteral("[debug] qml: a TypeError in a log line\n"
                          "[info] liftora.mcp: [mcp] client connected (1 total)\n"
                          "[warning] liftora.mcp: [mcp] rejected unauthenticated connection\n"
                          "[warning] qt.qpa.offscreen: This plugin does not support propagateSizeHints()")
        << 0;
}

// app() is never called, so m_app stays empty and cleanup() returns at once.
void TestE2eBridge::judgesQmlProblems()
{
    QFETCH(QString, output);
    QFETCH(int, problems);
    QCOMPARE(AppUnderTest::qmlProblemsIn(output).size(), problems);
}

QTEST_GUILESS_MAIN(TestE2eBridge)
#include "tst_e2e_bridge.moc"
