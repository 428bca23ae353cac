// The bridge in the real root window: started after the first frame, the banner above the
// content while an assistant is connected, captures of the content area only, and the session
// file gone with the scope.
#include "app/liftora_root.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/providers/app_scope.h"
#include "test_support.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QNetworkRequest>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// A statically linked QML plugin is registered only if it is imported by name; otherwise the
// engine would not find its types.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using liftora::test::waitUntil;

namespace {

// Suspends until the timer fires, which keeps the action running for as long as the test wants.
// The timer has to outlive the task.
QCoro::Task<McpJson> waitForGate(QTimer *gate, McpJson)
{
    co_await *gate;
    co_return McpJson();
}

} // namespace

class TestMcpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bridgeInTheWindow();

private:
    // Holds the session file for the whole run and is deleted together with the test object.
    QTemporaryDir m_dir;
};

void TestMcpWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to happen before a scope is built: the session file is looked for below this directory,
    // which keeps the test out of the user's real one.
    qputenv("LOCALAPPDATA", QFile::encodeName(m_dir.path()));
}

// One long scenario on a single connection. Each step needs the state left by the one before, so
// the order cannot be changed.
void TestMcpWindow::bridgeInTheWindow()
{
    const QString sessionPath = QDir(m_dir.path()).filePath(QStringLiteral("Liftora/mcp_session.json"));
    auto scope = test::makeScope({m_dir.path()});
    auto root = std::make_unique<LiftoraRoot>(scope.get());
    QQmlApplicationEngine engine;
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    // A failed load leaves the list empty, and constFirst() below must not be called on an empty
    // list.
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window);

    // Nothing listens before the first frame is out.
    QSignalSpy firstFrame(root.get(), &LiftoraRoot::firstFrameDone);
    // The spy already exists at this point, so the signal cannot slip by between attaching the
    // window and waiting for it.
    root->attachWindow(window);
    McpBridgeService *bridge = scope->mcpBridgeServiceProvider();
    QVERIFY(!bridge->isListening());
    QVERIFY(!QFile::exists(sessionPath));
    QVERIFY(firstFrame.wait(5000));
    // Polled rather than compared at once, since listening may begin a little after the signal.
    QVERIFY(waitUntil([&] { return bridge->isListening(); }));

    QFile sessionFile(sessionPath);
    QVERIFY(sessionFile.open(QIODevice::ReadOnly));
    const McpJson session = McpJson::parse(sessionFile.readAll().toStdString());
    QWebSocket client;
    QStringList answers;
    // The number of answers tells how far the conversation is: one after the action, two after the
    // capture.
    connect(&client, &QWebSocket::textMessageReceived, [&](const QString &text) { answers << text; });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/mcp").arg(bridge->port())));
    // The token from the session file travels as a header of the opening handshake, so it has to
    // be set before open().
    request.setRawHeader("x-liftora-mcp-token", QByteArray::fromStdString(session["token"].get<std::string>()));
    QSignalSpy connected(&client, &QWebSocket::connected);
    client.open(request);
    QVERIFY(connected.wait(5000));

    auto *slot = window->findChild<QQuickItem *>("bannerSlot");
    auto *banner = window->findChild<QQuickItem *>("aiControlBanner");
    auto *text = window->findChild<QQuickItem *>("aiControlBannerText");
    auto *content = window->findChild<QQuickItem *>("contentArea");
    // findChild() returns null for a name that is not found; stopping here avoids a crash further
    // down.
    QVERIFY(slot && banner && text && content);
    QTRY_COMPARE(slot->height(), 34.0);
    QCOMPARE(banner->width(), qreal(window->width()));
    QCOMPARE(text->property("text").toString(), QStringLiteral("AI assistant is connected and can read this screen"));

    // A running action shows its label in the window's language.
    QTimer gate;
    gate.setSingleShot(true);
    // A minute is far longer than the checks below take, so the action is still running when the
    // banner is read.
    gate.start(60000);
    McpAction action;
    action.id = QStringLiteral("exercise_form.add_set");
    // The three texts are German, English and French. The banner is expected to show "Add set", so
    // the window runs in English.
    action.label = [](const AppLocalizations &l10n, const McpJson &) {
        return l10n.pick(QStringLiteral("Satz hinzufügen"), QStringLiteral("Add set"),
                         QStringLiteral("Ajouter une série"));
    };
    action.handler = [&gate](McpJson params) { return waitForGate(&gate, std::move(params)); };
    scope->mcpActionRegistryProvider()->registerAction(action);
    client.sendTextMessage(
        QStringLiteral(R"({"id":"run","method":"run_action","params":{"action_id":"exercise_form.add_set"}})"));
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("AI is running: Add set"));
    // Restarting with zero lets the timer fire on the next pass of the event loop, which resumes
    // the handler and lets the bridge answer.
    gate.start(0);
    QVERIFY(waitUntil([&] { return answers.size() == 1; }));
    // Compared without retries: the banner has to be back to its resting text by the time the
    // answer arrives.
    QCOMPARE(text->property("text").toString(), QStringLiteral("AI assistant is connected and can read this screen"));

    // The capture is the content area: below the banner, above the strip.
    QTRY_COMPARE(content->height(), qreal(window->height() - 34 - 3));
    // Sent only once the height has settled, as the image is compared with it. 34 is the banner
    // and 3 the strip: a window 800 high leaves 763.
    client.sendTextMessage(QStringLiteral(R"({"id":"png","method":"capture_screen"})"));
    QVERIFY(waitUntil([&] { return answers.size() == 2; }));
    const McpJson answer = McpJson::parse(answers.last().toStdString());
    // On failure only the first 200 characters are printed, because an answer may carry a whole
    // image.
    QVERIFY2(answer["ok"].get<bool>(), answers.last().left(200).toUtf8().constData());
    const QImage image = QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(answer["result"]["png_base64"].get<std::string>())), "PNG");
    // Item sizes may be fractional and images are whole pixels, so the size is rounded up: 762.5
    // would give 763.
    QCOMPARE(image.size(), QSize(int(std::ceil(content->width())), int(std::ceil(content->height()))));

    // The last assistant leaves: the banner closes.
    client.close();
    QTRY_COMPARE(slot->height(), 0.0);

    // Tearing the scope down stops the bridge and removes its session file.
    root.reset();
    // The root was built on the scope's plain pointer, so it has to be gone before the scope is.
    scope.reset();
    QVERIFY(!QFile::exists(sessionPath));
}

QTEST_MAIN(TestMcpWindow)
#include "tst_mcp_window.moc"
