// The profile route against the local stand-in, as an assistant drives it: the app starts with a
// session the stand-in issued, the profile loads, `profile.open_edit` opens the editor, the
// `edit_profile.*` actions fill it and save, and the stand-in holds the new values; a refused save
// comes back as the action's "error".
#include "dev_server_process.h"
#include "e2e_test_case.h"

#include <QJsonDocument>
#include <QTest>

using namespace liftora::e2e;

namespace {
// The account is created and the token grant is requested with this one value, so both calls in
// initTestCase depend on it staying the same.
const QString kPassword = QStringLiteral("correct horse 12");

// The action's own return value sits two "result" levels deep in the answer. A missing level turns
// into an empty object instead of failing, so a lookup on it gives 0, an empty string or false;
// callers that need certainty check "ok" as well.
QJsonObject resultOf(const QJsonObject &answer)
{
    return answer.value("result").toObject().value("result").toObject();
}
QString describe(const QJsonObject &answer)
{
    return QString::fromUtf8(QJsonDocument(answer).toJson());
}
} // namespace

class TestE2eProfile : public E2eTestCase {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void editThroughTheBridge();

private:
    // Brings the app from whatever route it is on to the opened editor, and returns false if a
    // step fails or times out. The test calls it twice, the second time after a save has led back
    // to the profile.
    bool openEditor();
    liftora::test::DevServerProcess m_server;
    QJsonObject m_session;
};

void TestE2eProfile::initTestCase()
{
    // The order matters: the server must run before the account can be created, and the account
    // must exist before the password grant. The grant's answer stays in m_session, which later
    // starts the app and authorizes the direct read of the profile.
    QVERIFY2(m_server.start(), qPrintable(m_server.lastError()));
    QVERIFY(m_server.createAccount(QStringLiteral("ada@liftora.test"), kPassword));
    m_session = m_server.passwordGrant(QStringLiteral("ada@liftora.test"), kPassword);
    QVERIFY(m_session.contains(QStringLiteral("access_token")));
}

bool TestE2eProfile::openEditor()
{
    if (!app().runAction(QStringLiteral("app.navigate"), {{"route", "profile"}}).value("ok").toBool()
        || !app().waitForRoute(QStringLiteral("profile")))
        return false;
    // The profile loads after the route is shown; the action refuses until then.
    QJsonObject opened;
    // Each poll runs the action again, and the first accepted answer ends the wait. After 10
    // seconds without one, ok is false and the route is not waited for.
    const bool ok = QTest::qWaitFor(
        [&] {
            opened = app().runAction(QStringLiteral("profile.open_edit"));
            return opened.value("ok").toBool();
        },
        10000);
    return ok && app().waitForRoute(QStringLiteral("edit_profile"));
}

void TestE2eProfile::editThroughTheBridge()
{
    AppOptions options;
    options.backendUrl = m_server.backendUrl();
    options.identityUrl = m_server.identityUrl();
    options.session = m_session;
    E2E_VERIFY(launch(options));
    QVERIFY(app().waitForRoute(QStringLiteral("workout")));
    QVERIFY(openEditor());
    for (const char *id :
         {"edit_profile.set_display_name", "edit_profile.set_birth_date", "edit_profile.set_body_weight",
          "edit_profile.set_locale", "edit_profile.save", "edit_profile.cancel"})
        QVERIFY2(app().expectActionListed(QString::fromLatin1(id)), id);

    QVERIFY(app().runAction("edit_profile.set_display_name", {{"name", "Ada L."}}).value("ok").toBool());
    QVERIFY(app().runAction("edit_profile.set_birth_date", {{"date", "1990-12-10"}}).value("ok").toBool());
    // The weight goes in as text with a decimal comma, and the action must answer with the number:
    // "82,5" becomes 82.5.
    const QJsonObject weight = app().runAction("edit_profile.set_body_weight", {{"weight", "82,5"}});
    QCOMPARE(resultOf(weight).value("weight").toDouble(), 82.5);
    QVERIFY(app().runAction("edit_profile.set_locale", {{"locale", "de-CH"}}).value("ok").toBool());
    const QJsonObject saved = app().runAction("edit_profile.save");
    // Both halves are needed: "ok" belongs to the outer answer, while a failed save reports its
    // "error" in the inner result.
    QVERIFY2(saved.value("ok").toBool() && !resultOf(saved).contains("error"), qPrintable(describe(saved)));
    QVERIFY(app().waitForRoute(QStringLiteral("profile")));

    // Reads the profile straight from the backend with the session's token, so the values compared
    // below come from the server and not from the app's own state.
    const auto me =
        m_server.http().get(m_server.backend("/api/auth/me"), m_session.value("access_token").toString().toUtf8());
    QCOMPARE(me.status, 200);
    const QJsonObject profile = me.object();
    QCOMPARE(profile.value("displayName").toString(), QStringLiteral("Ada L."));
    QCOMPARE(profile.value("birthDate").toString(), QStringLiteral("1990-12-10"));
    QCOMPARE(profile.value("bodyWeightKg").toDouble(), 82.5);
    QCOMPARE(profile.value("locale").toString(), QStringLiteral("de-CH"));

    // A refused save is the action's "error"; the editor stays.
    QVERIFY(openEditor());
    // The fault names PUT because this same path is also read with GET, and its count of 1 limits
    // it to a single request.
    QVERIFY(m_server.http()
                .sendJson("POST", m_server.backend("/_devserver/faults"),
                          QJsonObject{{"path", "/api/auth/me"}, {"method", "PUT"}, {"count", 1}, {"status", 500}})
                .status
            < 300);
    const QJsonObject refused = app().runAction("edit_profile.save");
    // Compares just the fixed start of the message, which leaves the detail after the colon free
    // to vary.
    QVERIFY2(resultOf(refused).value("error").toString().startsWith("Speichern fehlgeschlagen: "),
             qPrintable(describe(refused)));
    QVERIFY(app().waitForRoute(QStringLiteral("edit_profile")));
}

QTEST_MAIN(TestE2eProfile)
#include "tst_e2e_profile.moc"
