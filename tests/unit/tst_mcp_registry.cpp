// The action registry, the screens' registration helper and the app state the bridge reports.
#include "core/common/exception.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_actions.h"
#include "core/mcp/mcp_app_state.h"
#include "core/mcp/mcp_param_checks.h"
#include "test_support.h"

#include <QTest>

#include <memory>

using namespace liftora;

namespace {

// Hands the tag back under "by" and drops the parameters, so awaiting a handler tells which
// registration it came from. The tag is taken by value because a coroutine keeps its own copy of
// such a parameter for as long as it runs.
QCoro::Task<McpJson> giveTag(QString tag, McpJson)
{
    McpJson result = McpJson::object();
    result["by"] = tag.toStdString();
    co_return result;
}

// Builds an action whose description and answer both reveal who registered it:
// action("exercises.create", "form") is described as "form" and answers {"by":"form"}. Without a
// tag the description falls back to the id, while the handler answers with an empty "by".
McpAction action(const QString &id, const QString &tag = {})
{
    McpAction a;
    a.id = id;
    a.description = tag.isEmpty() ? id : tag;
    // The lambda is no coroutine itself; it only calls one and passes the tag on by copy. A
    // coroutine lambda would read its captures through the closure, which may be gone once the
    // action is replaced or removed.
    a.handler = [tag](McpJson params) { return giveTag(tag, std::move(params)); };
    return a;
}

// Keeps the order of the list, so a comparison with the result checks the order as well as the
// membership.
QStringList ids(const QList<McpActionDescriptor> &descriptors)
{
    QStringList out;
    for (const McpActionDescriptor &d : descriptors)
        out << d.id;
    return out;
}

// Reads the whole registry with no route filter, in the order in which actions() yields it.
QStringList ids(const McpActionRegistry &registry)
{
    QStringList out;
    for (const McpAction &a : registry.actions())
        out << a.id;
    return out;
}

// Compact dump without whitespace. Comparing it with a literal also pins the order of the keys,
// which is the order of insertion and not the alphabet.
QString text(const McpJson &json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with the suffix _data adds.
// Tests that need a registry build their own, so no registration carries over from one test or row
// to the next.
class TestMcpRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void insertionOrder();
    void descriptorsForRoute_data();
    void descriptorsForRoute();
    void wrappersRegisterWhileShown();
    void reportedRoute_data();
    void reportedRoute();
    void schemaAndDescriptorJson();
    void paramChecks_data();
    void paramChecks();
    void checkedHandlerRunsOnlyOnAccepted();
};

// An id keeps its place when it is registered again, and loses it only by being removed.
void TestMcpRegistry::insertionOrder()
{
    McpActionRegistry registry;
    registry.registerAction(action("exercises.a"));
    registry.registerAction(action("exercises.b"));
    registry.registerAction(action("exercises.c"));
    // Registered after "exercises.c", yet the order stays a, b, c: the newer action takes over the
    // slot of the old one, and only its content changes.
    registry.registerAction(action("exercises.b", "newer"));
    QCOMPARE(ids(registry), (QStringList{"exercises.a", "exercises.b", "exercises.c"}));
    QCOMPARE(registry.find("exercises.b")->description, QStringLiteral("newer"));

    registry.remove("exercises.a");
    // The removal gave up the first place, so the same id now goes to the end: b, c, a.
    registry.registerAction(action("exercises.a"));
    QCOMPARE(ids(registry), (QStringList{"exercises.b", "exercises.c", "exercises.a"}));
    // An id that is not registered yields a null result, so a caller has to test it before reading
    // the action.
    QVERIFY(!registry.find("exercises.z"));
}

// The expected lists belong to the six actions registered in descriptorsForRoute(): a change there
// has to be repeated here. App actions come first, then those of the route.
void TestMcpRegistry::descriptorsForRoute_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("unknown: app actions only") << "unknown" << QStringList{"app.navigate", "app.other"};
    QTest::newRow("exercises") << "exercises"
                               << QStringList{"app.navigate", "app.other", "exercises.create", "exercises.delete"};
    QTest::newRow("pushed form") << "exercise_form"
                                 << QStringList{"app.navigate", "app.other", "exercise_form.add_set"};
    // "exercise" is the start of both "exercises.create" and "exercise_form.add_set". Only the
    // full text before the dot counts, so neither is listed.
    QTest::newRow("a route is a whole segment") << "exercise" << QStringList{"app.navigate", "app.other"};
    // Here the app actions are also the route's own. Adding both groups blindly would list four
    // entries instead of two.
    QTest::newRow("app route lists app actions once") << "app" << QStringList{"app.navigate", "app.other"};
}

void TestMcpRegistry::descriptorsForRoute()
{
    QFETCH(QString, route);
    QFETCH(QStringList, listed);
    // The groups are registered interleaved on purpose. "app.navigate" is third here but first in
    // the result, while "exercises.create" still precedes "exercises.delete" although others stand
    // between them. "settings.set_theme" appears in no row.
    McpActionRegistry registry;
    registry.registerAction(action("exercises.create"));
    registry.registerAction(action("exercise_form.add_set"));
    registry.registerAction(action("app.navigate"));
    registry.registerAction(action("settings.set_theme"));
    registry.registerAction(action("exercises.delete"));
    registry.registerAction(action("app.other"));
    QCOMPARE(ids(registry.descriptorsForRoute(route)), listed);
}

// Two wrappers share one registry and claim the same ids, as two screens shown at once would. The
// steps build on each other, so the registry's content at each check depends on all the calls
// before it.
void TestMcpRegistry::wrappersRegisterWhileShown()
{
    McpActionRegistry registry;
    auto list = std::make_unique<McpActions>(&registry);
    list->setActions({action("exercises.create", "list"), action("exercises.delete", "list")});
    auto form = std::make_unique<McpActions>(&registry);
    form->setActions({action("exercises.create", "form")});

    // The later registration of an id wins.
    QCOMPARE(registry.find("exercises.create")->description, QStringLiteral("form"));
    // Running the handler shows that the whole action was replaced, not just the description.
    const McpJson result = test::await(registry.find("exercises.create")->handler(McpJson::object()));
    QCOMPARE(text(result), QStringLiteral(R"({"by":"form"})"));

    // A rebuild registers the newest list: the previous ids go first.
    list->setActions({action("exercises.delete", "list v2"), action("exercises.rename", "list v2")});
    // The rebuild dropped "exercises.create" too, although the form had registered it last, and
    // the form's version does not come back. What remains is exactly the new list.
    QCOMPARE(ids(registry), (QStringList{"exercises.delete", "exercises.rename"}));
    QCOMPARE(registry.find("exercises.delete")->description, QStringLiteral("list v2"));

    // Going away removes by id, whoever registered it last.
    form->setActions({action("exercises.delete", "form")});
    // At this point the registry holds "exercises.delete" from the form and "exercises.rename"
    // from the list. The list owns both ids by name, so its end empties the registry.
    list.reset();
    QVERIFY(registry.actions().empty());
    form.reset();
    // The form's only id went with the list, so its destructor removes an id that is no longer
    // there, which has to pass without effect.
    QVERIFY(registry.actions().empty());

    // A wrapper outliving the registry is harmless.
    auto registryGone = std::make_unique<McpActionRegistry>();
    McpActions orphan(registryGone.get());
    orphan.setActions({action("exercises.create")});
    // The registry goes before the wrapper that was given its plain pointer. Both clear() and the
    // destructor at the end of the scope then run without a registry.
    registryGone.reset();
    orphan.clear();
}

// An empty id stands for a state that was not reported. The expected title shows which of the two
// states was used, because it is derived from the id.
void TestMcpRegistry::reportedRoute_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("title");

    QTest::newRow("nothing reported") << ""
                                      << ""
                                      << "unknown"
                                      << "Unknown";
    QTest::newRow("shell route") << "settings"
                                 << ""
                                 << "settings"
                                 << "settings title";
    QTest::newRow("sub-route wins") << "exercises"
                                    << "exercise_form"
                                    << "exercise_form"
                                    << "exercise_form title";
}

void TestMcpRegistry::reportedRoute()
{
    QFETCH(QString, current);
    QFETCH(QString, sub);
    QFETCH(QString, route);
    QFETCH(QString, title);
    McpActionRegistry registry;
    registry.registerAction(action("app.navigate"));
    // Turns a row's id into an optional state: "exercise_form" becomes that route with the title
    // "exercise_form title", and an empty id becomes no state at all.
    auto state = [](const QString &id) -> std::optional<McpAppState> {
        if (id.isEmpty())
            return std::nullopt;
        return McpAppState{id, id + QStringLiteral(" title")};
    };
    // The one registered action is an app action, so it is listed whatever the route is. The
    // std::nullopt argument leaves no key behind in the expected text.
    const McpJson json = mcpAppStateJson(registry, false, std::nullopt, state(current), state(sub));
    QCOMPARE(text(json), QStringLiteral(R"({"route":"%1","route_title":"%2","available_actions":[)"
                                        R"({"id":"app.navigate","description":"app.navigate","params_schema":{}}],)"
                                        R"("mcp_connected":false})")
                             .arg(route, title));
}

// Pins the exact text sent out for a descriptor, including the order of the keys and which of them
// are left out.
void TestMcpRegistry::schemaAndDescriptorJson()
{
    McpAction a = action("app.navigate");
    a.description = QStringLiteral("Navigate.");
    a.paramsSchema["route"] = McpAction::param("string", true, "The target route.", {"workout", "exercises"});
    // With neither description nor values given, the output has no "description" and no "enum"
    // key, rather than empty ones.
    a.paramsSchema["count"] = McpAction::param("int", false);
    QCOMPARE(text(a.descriptor().toJson()),
             QStringLiteral(R"({"id":"app.navigate","description":"Navigate.","params_schema":{)"
                            R"("route":{"type":"string","required":true,"enum":["workout","exercises"],)"
                            R"("description":"The target route."},)"
                            R"("count":{"type":"int","required":false}}})"));
    // Unlike a parameter's schema, an empty context still writes all three keys.
    QCOMPARE(text(McpFocusedContext{}.toJson()), QStringLiteral(R"({"type":"","id":"","extra":{}})"));
}

// One schema and its checks, in an order other than the schema's, against the parameters given.
void TestMcpRegistry::paramChecks_data()
{
    // The parameters are raw JSON text, parsed in the test. An empty failure means that the checks
    // have to accept them.
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QString>("failure");

    // 2.7 passes for a parameter declared as "int", and the spaces around the name do no harm as
    // long as something else is left.
    QTest::newRow("all good") << QByteArray(R"({"name":" Squat ","count":2.7,"mode":"fast","dry":true})") << QString();
    // Both name and count are missing. The schema puts count first, the checks put name first, and
    // the message is the one for name.
    QTest::newRow("checked in the checks' order") << QByteArray(R"({"mode":"slow"})") << QStringLiteral("name missing");
    QTest::newRow("null counts as missing")
        << QByteArray(R"({"name":null,"count":1})") << QStringLiteral("name missing");
    QTest::newRow("wrong type counts as missing")
        << QByteArray(R"({"name":5,"count":1})") << QStringLiteral("name missing");
    QTest::newRow("blank text counts as missing")
        << QByteArray(R"({"name":" \t","count":1})") << QStringLiteral("name missing");
    QTest::newRow("a whole number is any number, not text")
        << QByteArray(R"({"name":"a","count":"2"})") << QStringLiteral("count missing");
    // The note is checked with requiredParam(), which accepts empty text; only nonBlankParam()
    // turns it down.
    QTest::newRow("blank allowed without nonEmpty") << QByteArray(R"({"name":"a","count":1,"note":""})") << QString();
    // Values are compared with case, so "Fast" is not "fast". The text given replaces %1 in the
    // message.
    QTest::newRow("not a declared value")
        << QByteArray(R"({"name":"a","count":1,"mode":"Fast"})") << QStringLiteral("Invalid mode \"Fast\".");
    // A number is no text, so mode counts as absent, and the schema does not require it. Compare
    // the next row, where optionalParam() reports the wrong type.
    QTest::newRow("optional of another type is not given")
        << QByteArray(R"({"name":"a","count":1,"mode":3})") << QString();
    QTest::newRow("optional with its own type failure")
        << QByteArray(R"({"name":"a","count":1,"dry":"yes"})") << QStringLiteral("dry must be true or false");
    QTest::newRow("optional null is not given") << QByteArray(R"({"name":"a","count":1,"dry":null})") << QString();
}

void TestMcpRegistry::paramChecks()
{
    QFETCH(QByteArray, params);
    QFETCH(QString, failure);
    McpJson schema = McpJson::object();
    schema["count"] = McpAction::param("int", true);
    schema["name"] = McpAction::param("string", true);
    schema["mode"] = McpAction::param("string", false, {}, {"fast", "slow"});
    schema["dry"] = McpAction::param("bool", false);
    schema["note"] = McpAction::param("string", false);
    // The checks run in this order and the first failure is thrown. For mode the second argument,
    // the message for a missing value, is empty since the schema makes it optional; the third is
    // for a value outside the declared ones.
    const McpParamChecks checks{nonBlankParam("name", "name missing"), requiredParam("count", "count missing"),
                                requiredParam("mode", {}, "Invalid mode \"%1\"."),
                                optionalParam("dry", "dry must be true or false"),
                                requiredParam("note", "note missing")};
    // Stays empty when nothing is thrown, so one comparison covers both the accepted and the
    // rejected rows.
    QString thrown;
    try {
        checkParams(schema, checks, McpJson::parse(params.toStdString()));
    } catch (const Exception &e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, failure);
}

// Counts its runs through a pointer, so the counter has to outlive the task, and gives the
// parameters back unchanged.
QCoro::Task<McpJson> countRuns(int *runs, McpJson params)
{
    ++*runs;
    co_return params;
}

void TestMcpRegistry::checkedHandlerRunsOnlyOnAccepted()
{
    McpJson schema = McpJson::object();
    schema["name"] = McpAction::param("string", true);
    int runs = 0;
    // The wrapper puts the checks in front of the inner handler, which is reached only with
    // parameters that pass them.
    const McpAction::Handler handler = withParamChecks(schema, {nonBlankParam("name", "name missing")},
                                                       [&runs](McpJson p) { return countRuns(&runs, std::move(p)); });
    QString thrown;
    try {
        // Call and await both stand inside the try block, so the failure is caught whether it is
        // thrown by the call or stored in the task.
        test::await(handler(McpJson{{"name", ""}}));
    } catch (const Exception &e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, QStringLiteral("name missing"));
    QCOMPARE(runs, 0);
    QCOMPARE(text(test::await(handler(McpJson{{"name", "Row"}}))), QStringLiteral(R"({"name":"Row"})"));
    QCOMPARE(runs, 1);
}

// The class is declared in this source file, so the generated moc code has to be included below
// it.
QTEST_MAIN(TestMcpRegistry)
#include "tst_mcp_registry.moc"
