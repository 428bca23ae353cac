// Screen capture of the content area and the assistant banner, in a real offscreen window.
#include "core/mcp/ai_control_banner_state.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/mcp/mcp_capture_service.h"
#include "core/mcp/mcp_quick_capture_boundary.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Loads a small QML frame per test, drives it through two shared state entries (connected and
// executing action) and checks what the banner shows and what a capture returns. The banner reads
// those entries through AiControlBannerState, so a test changes an entry and then inspects the QML
// items. One test sends a capture request over a WebSocket to a running bridge and compares pixels
// of the PNG that comes back, while others call the capture service directly. The statically
// linked QML plugin has to be imported here so that the frame's own import can resolve.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::await;
using liftora::test::waitUntil;

namespace {

// The root window's frame in small: banner on top, the content area below it.
const char *const kFrame = R"(
    import QtQuick
    import Liftora
    Window {
        width: 900; height: 700; visible: true; color: "#000000"
        property alias banner: banner
        property alias content: content
        property alias boundary: boundary
        Column {
            AiControlBanner { id: banner; width: 900; dark: %1 }
            Item {
                id: content
                width: 800.5; height: 600
                Rectangle { anchors.fill: parent; color: "#336699" }
                Rectangle { x: 0; y: 590; width: 10; height: 10; color: "#ff0000" }
            }
        }
        McpCaptureBoundary { id: boundary; target: content }
    })";

// Must be a coroutine to match the handler type, hence co_return with an empty result even though
// there is nothing to wait for.
QCoro::Task<McpJson> noResult(McpJson)
{
    co_return McpJson();
}

} // namespace

// Qt Test runs the private slots in order, with init() and cleanup() around every data row, so
// each row gets its own engine, window and banner state. The entries are plain members and outlive
// the rows.
class TestMcpCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void captureShowsContentOnly();
    void pngKeepsEveryPixel_data();
    void pngKeepsEveryPixel();
    void noImageWithoutVisibleContent_data();
    void noImageWithoutVisibleContent();
    void banner_data();
    void banner();

private:
    // Returns null if the QML fails to load or the window is not exposed in time. The pointer is
    // borrowed: m_window owns the window, so it dangles once that is reset.
    QQuickWindow *showFrame(bool dark);

    QTemporaryDir m_dir;
    // Declared before the window so that default destruction, which runs in reverse, also removes
    // the window first.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
    McpConnectedEntry m_connected{false};
    McpExecutingActionEntry m_executing;
    // Holds pointers to the two entries above, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<AiControlBannerState> m_bannerState;
};

void TestMcpCapture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Changes the environment of the whole process, before any test runs, so that whatever
    // resolves LOCALAPPDATA later lands in the temporary directory.
    qputenv("LOCALAPPDATA", QFile::encodeName(m_dir.path()));
}

void TestMcpCapture::init()
{
    // A failed check leaves a test early with the entries still set, so both are put back here
    // rather than at the end of a test.
    m_connected.setValue(false);
    m_executing.setValue(std::nullopt);
    m_bannerState = std::make_unique<AiControlBannerState>();
    m_bannerState->attach(&m_connected, &m_executing);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void TestMcpCapture::cleanup()
{
    // Order matters: QML objects need their engine alive while they are destroyed, and the banner
    // still refers to the state object.
    m_window.reset();
    m_engine.reset();
    m_bannerState.reset();
}

QQuickWindow *TestMcpCapture::showFrame(bool dark)
{
    QQmlComponent component(m_engine.get());
    // The only placeholder in kFrame is the banner's dark property, so the argument must be the
    // QML literal true or false.
    component.setData(QString::fromLatin1(kFrame).arg(dark ? "true" : "false").toUtf8(), QUrl());
    m_window.reset(component.create());
    if (!m_window) {
        qWarning() << component.errorString();
        return nullptr;
    }
    // The aliases on the root object make inner items reachable by property name. The state is
    // assigned after creation, so the banner first loads without one.
    auto *banner = m_window->property("banner").value<QQuickItem *>();
    banner->setProperty("bannerState", QVariant::fromValue(m_bannerState.get()));
    auto *window = qobject_cast<QQuickWindow *>(m_window.get());
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void TestMcpCapture::captureShowsContentOnly()
{
    QQuickWindow *window = showFrame(false);
    QVERIFY(window);
    // Opens the banner so that the content starts 34 pixels down the window. A grab of the whole
    // window would then have banner pixels in its top row.
    m_connected.setValue(true);
    auto *banner = m_window->property("banner").value<QQuickItem *>();
    QTRY_COMPARE(banner->height(), 34.0);

    McpCaptureService capture;
    // The entries are positional; this test supplies only the connected state and the capture
    // service. The service is declared first so that it outlives the bridge.
    McpBridgeService bridge(McpBridgeEntries{nullptr, &m_connected, nullptr, nullptr, nullptr, nullptr, &capture});
    await(bridge.start());
    // Port and token are known only once start() has finished, so the file is read after the
    // await.
    QFile sessionFile(bridge.sessionFilePath());
    QVERIFY(sessionFile.open(QIODevice::ReadOnly));
    const McpJson session = McpJson::parse(sessionFile.readAll().toStdString());

    QWebSocket client;
    QStringList answers;
    connect(&client, &QWebSocket::textMessageReceived, [&](const QString &text) { answers << text; });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(bridge.port())));
    request.setRawHeader("x-liftora-mcp-token", QByteArray::fromStdString(session["token"].get<std::string>()));
    // The spy exists before open() so that the signal cannot be missed.
    QSignalSpy connected(&client, &QWebSocket::connected);
    client.open(request);
    QVERIFY(connected.wait(5000));
    client.sendTextMessage(QStringLiteral(R"({"id":"png","method":"capture_screen"})"));
    QVERIFY(waitUntil([&] { return !answers.isEmpty(); }));

    const McpJson answer = McpJson::parse(answers.first().toStdString());
    QCOMPARE(QString::fromStdString(answer["id"].get<std::string>()), QStringLiteral("png"));
    QVERIFY(answer["ok"].get<bool>());
    const McpJson &result = answer["result"];
    // Checks key order too: sorted alphabetically, byte_count would come first.
    QCOMPARE(QString::fromStdString(result.begin().key()), QStringLiteral("mime_type"));
    QCOMPARE(QString::fromStdString(result["mime_type"].get<std::string>()), QStringLiteral("image/png"));
    // With this option malformed base64 gives an empty array instead of skipping bad characters,
    // so the checks below fail.
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(result["png_base64"].get<std::string>()),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // The count refers to the decoded PNG, not to the base64 text, which is about a third longer.
    QCOMPARE(result["byte_count"].get<qsizetype>(), png.size());
    QVERIFY(png.startsWith("\x89PNG"));

    const QImage image = QImage::fromData(png, "PNG");
    // 800.5 logical units wide at a pixel ratio of 1: rounded up to 801 pixels.
    QCOMPARE(image.size(), QSize(801, 600));
    // The top row is content, not the banner; the marked corner sits where the content has it.
    QCOMPARE(image.pixelColor(0, 0).name(), QStringLiteral("#336699"));
    QCOMPARE(image.pixelColor(400, 0).name(), QStringLiteral("#336699"));
    // The red square covers x 0 to 9 and y 590 to 599. In an image shifted down by the 34 pixel
    // banner, row 595 would show content row 561, which is blue.
    QCOMPARE(image.pixelColor(5, 595).name(), QStringLiteral("#ff0000"));
}

void TestMcpCapture::pngKeepsEveryPixel_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("opaque") << int(QImage::Format_RGB32);
    QTest::newRow("translucent") << int(QImage::Format_ARGB32);
    QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("other format") << int(QImage::Format_RGB16);
}

void TestMcpCapture::pngKeepsEveryPixel()
{
    QFETCH(int, format);
    QImage image(37, 11, QImage::Format(format));
    // No channel overflows: x * 7 ends at 252, y * 23 at 230, and alpha falls from 255 to 75.
    // Alpha never reaches 0, where premultiplied storage would lose the colour. In the 16-bit
    // format a row has 74 bytes of pixels padded to 76, so a mix-up of width and stride would
    // show.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromRgb(x * 7, y * 23, (x * y) % 256, 255 - x * 5));
    }
    const std::optional<QByteArray> png = McpCaptureService::encodePng(image);
    QVERIFY(png);
    const QImage decoded = QImage::fromData(*png, "PNG");
    QCOMPARE(decoded.size(), image.size());
    QCOMPARE(decoded.hasAlphaChannel(), image.hasAlphaChannel());
    // The decoder picks its own pixel format, so both sides are converted to a common one. The
    // reference is the stored image, not the formula above, so precision already lost in RGB16 or
    // premultiplied storage does not count.
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
}

void TestMcpCapture::noImageWithoutVisibleContent_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("no content area yet") << "none";
    QTest::newRow("content area gone") << "destroyed";
    QTest::newRow("window hidden") << "hidden";
    QTest::newRow("content area without size") << "empty";
}

void TestMcpCapture::noImageWithoutVisibleContent()
{
    QFETCH(QString, situation);
    // For "none" no frame is created at all. The other rows first show a working frame and then
    // take something away, so the absence of an image comes from that one change.
    if (situation != QLatin1String("none")) {
        QQuickWindow *window = showFrame(false);
        QVERIFY(window);
        auto *content = m_window->property("content").value<QQuickItem *>();
        if (situation == QLatin1String("destroyed"))
            m_window.reset();
        else if (situation == QLatin1String("hidden"))
            window->hide();
        else
            content->setWidth(0);
    }
    // The service receives no window or item; the frame names its content area through the target
    // of McpCaptureBoundary.
    McpCaptureService capture;
    QVERIFY(!await(capture.captureAsPng()).has_value());
}

void TestMcpCapture::banner_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<qreal>("opacity");

    const QString idle = QStringLiteral("AI assistant is connected and can read this screen");
    const QString running = QStringLiteral("AI is running: Add 3 sets");
    // Text, accent and opacity are placeholders in this row, because banner() returns before
    // comparing them.
    QTest::newRow("not connected") << false << false << false << QString() << "" << 0.0;
    // The accent depends on the theme alone, the opacity on both theme and running state.
    QTest::newRow("idle, light") << false << true << false << idle << "#0ea5e9" << 0.10;
    QTest::newRow("idle, dark") << true << true << false << idle << "#00d9ff" << 0.18;
    QTest::newRow("running, light") << false << true << true << running << "#0ea5e9" << 0.18;
    QTest::newRow("running, dark") << true << true << true << running << "#00d9ff" << 0.35;
}

void TestMcpCapture::banner()
{
    QFETCH(bool, dark);
    QFETCH(bool, connected);
    QFETCH(bool, running);
    QFETCH(QString, text);
    QFETCH(QString, accent);
    QFETCH(qreal, opacity);

    QVERIFY(showFrame(dark));
    auto *banner = m_window->property("banner").value<QQuickItem *>();
    m_connected.setValue(connected);
    if (running) {
        McpAction action;
        action.id = QStringLiteral("exercise_form.add_set");
        // The label sees the execution's parameters.
        action.label = [](const AppLocalizations &, const McpJson &params) {
            return QStringLiteral("Add %1 sets").arg(params["count"].get<int>());
        };
        action.handler = noResult;
        // The label turns count 3 into "Add 3 sets", which the expected text shows after "AI is
        // running: ".
        m_executing.setValue(McpExecution{action, McpJson{{"count", 3}}});
    }

    // Nothing changes from the initial state in this case, so the height is compared at once
    // without waiting.
    if (!connected) {
        QCOMPARE(banner->height(), 0.0);
        QVERIFY(!banner->isVisible());
        return;
    }
    QTRY_COMPARE(banner->height(), 34.0);
    QVERIFY(banner->isVisible());
    auto *label = banner->findChild<QQuickItem *>("aiControlBannerText");
    QCOMPARE(label->property("text").toString(), text);
    QCOMPARE(label->property("color").value<QColor>().name(), accent);
    QCOMPARE(label->property("font").value<QFont>().pixelSize(), 13);
    QCOMPARE(label->property("font").value<QFont>().weight(), QFont::DemiBold);
    QCOMPARE(banner->findChild<QQuickItem *>("aiControlBannerDot")->isVisible(), !running);
    QCOMPARE(banner->findChild<QQuickItem *>("aiControlBannerRing")->isVisible(), running);

    auto *background = banner->findChild<QQuickItem *>("aiControlBannerBackground");
    // Compares whole percentages because alpha is quantised: 0.35 stored in 8 bits is 89/255,
    // about 0.349, and still rounds to 35. The check retries in case the colour has not settled.
    QTRY_COMPARE(qRound(background->property("color").value<QColor>().alphaF() * 100), qRound(opacity * 100));
    QColor opaque = background->property("color").value<QColor>();
    opaque.setAlpha(255);
    QCOMPARE(opaque.name(), accent);

    // The action ends: back to the idle strip.
    m_executing.setValue(std::nullopt);
    QCOMPARE(label->property("text").toString(), QStringLiteral("AI assistant is connected and can read this screen"));
    // The last client leaves: the strip closes.
    m_connected.setValue(false);
    // Visibility is tested only after the height has reached 0, since closing may take several
    // frames.
    QTRY_COMPARE(banner->height(), 0.0);
    QVERIFY(!banner->isVisible());
}

// Supplies main(), which creates the application object the windows need. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMcpCapture)
#include "tst_mcp_capture.moc"
