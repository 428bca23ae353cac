// The profile screen and its editor against a scripted backend: reading the profile, the shown
// name and initials, long dates, the entry's reloads, `profile.open_edit`, the editor's rules,
// the PUT body and the `edit_profile.*` actions.
#include "core/auth/auth_service.h"
#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_app_state.h"
#include "core/net/http_client.h"
#include "core/navigation/navigator.h"
#include "core/providers/app_scope.h"
#include "core/providers/workout_settings.h"
#include "core/l10n/long_date.h"
#include "features/profile/models/user_profile.h"
#include "features/profile/providers/user_profile_provider.h"
#include "edit_profile_screen_state.h"
#include "fake_http_server.h"
#include "profile_screen_state.h"
#include "action_harness.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using test::FakeHttpServer;
using test::findAction;
using test::runAction;
using test::runError;

namespace {
// One profile shared by most tests. Some of them swap parts of it by exact text match, such as the
// name or the null avatar address, so a change of spelling or spacing here would quietly turn
// those swaps into no-ops.
const QByteArray kProfile = R"({"id":"u1","displayName":"Ada Lovelace","avatarUrl":null,"birthDate":"1990-12-10",
    "bodyWeightKg":82.5,"weightUnit":null,"distanceUnit":null,"locale":"de-CH",
    "createdAt":"2025-03-01T10:00:00.000Z","updatedAt":"2025-03-02T10:00:00.000Z"})";

} // namespace

// Each test gets its own scope and fake server from init(). Answers are queued per path before or
// while a screen asks for them, the screen or editor is driven through its methods or its actions,
// and the test then checks the shown texts and the requests the server recorded. Reads and saves
// share the path "/api/auth/me", so queued answers and recorded requests have to be counted in
// order.
class TestProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void initials_data();
    void initials();
    void shownNames_data();
    void shownNames();
    void readingFailuresNameTheField_data();
    void readingFailuresNameTheField();
    void longDates();
    void screenShowsTheProfile();
    void weightIsShownInThePreferredUnitAndLanguage_data();
    void weightIsShownInThePreferredUnitAndLanguage();
    void avatarLoadsOnlyFromSafeAddresses_data();
    void avatarLoadsOnlyFromSafeAddresses();
    void notSignedIn();
    void retryKeepsTheShownViewAndLeavingDiscards();
    void openEditNeedsALoadedProfile();
    void weightRules_data();
    void weightRules();
    void weightInPoundsAndTheWindowsLanguage();
    void clearingEverySendsFourNulls();
    void refusedSaveReportsTheError();
    void fieldActions();
    void successfulSaveClosesAndReloads();
    void textsFollowTheWindowsLanguage();

private:
    // The default claims give a verified e-mail address, which the profile screen shows beside the
    // server's data.
    void signIn(const QByteArray &claims = R"({"email":"trainee@x.de","email_verified":true})");
    std::unique_ptr<ProfileScreenState> showProfile();
    EditProfileScreenState *pushEditor(const UserProfile &profile);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<AppScope> m_scope;
    // Owned by the test, not by the navigator, and freed in cleanup().
    QList<EditProfileScreenState *> m_editors;
};

void TestProfile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeHttpServer>();
    // The German system language is why most expected texts, dates and decimal commas below are
    // German.
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("de-DE")}, m_server->url().toString()});
    // As at start-up: the window's language is in effect before any screen shows.
    m_scope->languageController();
}

void TestProfile::cleanup()
{
    // The editors are attached to the scope, so they go before it; the scope goes before the
    // server whose address it was given.
    qDeleteAll(m_editors);
    // qDeleteAll() frees the objects but leaves the pointers in the list, and the next cleanup
    // would delete them again.
    m_editors.clear();
    m_scope.reset();
    m_server.reset();
}

void TestProfile::signIn(const QByteArray &claims)
{
    // Sets the signed-in state directly, without any login request, so the server records just the
    // profile traffic. Calling it again counts as a change of state and makes a shown screen load
    // anew.
    m_scope->authServiceProvider()->setState(
        AuthState::authenticated(AuthTokens{test::fakeJwt(claims), QStringLiteral("r"), QDateTime::currentDateTime()}));
}

std::unique_ptr<ProfileScreenState> TestProfile::showProfile()
{
    // The caller owns the screen. Destroying it is how the tests leave the profile screen.
    auto screen = std::make_unique<ProfileScreenState>();
    // Attaching starts the load, so a test that needs a certain first answer queues it before
    // calling showProfile().
    screen->attach(m_scope.get());
    return screen;
}

EditProfileScreenState *TestProfile::pushEditor(const UserProfile &profile)
{
    auto *editor = new EditProfileScreenState();
    // The profile is handed over before attach(), in the same way as the page would receive it
    // before it starts.
    editor->setProfile(profile);
    m_scope->navigator()->push(QStringLiteral("edit_profile"), QUrl(ProfileScreenState::editView()));
    // Has to follow the push: depth() then names the new page, and the editor's state is bound to
    // that one.
    m_scope->navigator()->attachState(m_scope->navigator()->depth(), editor);
    editor->attach(m_scope.get());
    // Kept for cleanup(), since the returned pointer carries no ownership.
    m_editors << editor;
    return editor;
}

void TestProfile::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Two or more words give the first letters of the first two, so "gamma" plays no part.
    QTest::newRow("three words") << "alpha beta gamma"
                                 << "AB";
    // A single word gives its first two letters, or just one if it has no more, as the next row
    // shows.
    QTest::newRow("one word") << "trainee"
                              << "TR";
    QTest::newRow("one letter") << "x"
                                << "X";
    // Leading blanks and a run that mixes a no-break space, an em space and a plain one may not
    // produce empty words: the words are "ada" and "lovelace".
    QTest::newRow("runs of blanks, unicode space") << QStringLiteral("  ada\u00A0\u2003 lovelace ") << "AL";
    // No word is left after the blanks, so a question mark takes the place of the initials.
    QTest::newRow("only blanks") << "   "
                                 << "?";
}

void TestProfile::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(computeInitials(name), expected);
}

void TestProfile::shownNames_data()
{
    // QVariant columns can hold "absent" as an invalid value, which a QString column could not
    // tell from an empty text.
    QTest::addColumn<QVariant>("displayName");
    QTest::addColumn<QVariant>("email");
    QTest::addColumn<QString>("expected");
    QTest::newRow("display name") << QVariant("Ada") << QVariant("a@b.de") << "Ada";
    // A name of blanks counts as no name, and the part before the @ steps in.
    QTest::newRow("blank name, e-mail part") << QVariant("  ") << QVariant("trainee@x.de") << "trainee";
    QTest::newRow("no name, no e-mail") << QVariant() << QVariant() << "User";
    // Without an @ there is no part to take, so the address is not shown as a name and the last
    // fallback applies.
    QTest::newRow("address without @") << QVariant() << QVariant("nobody") << "User";
}

void TestProfile::shownNames()
{
    QFETCH(QVariant, displayName);
    QFETCH(QVariant, email);
    QFETCH(QString, expected);
    // Only an invalid variant becomes nullopt; the blank name stays a real text and so tests the
    // trimming.
    const auto opt = [](const QVariant &v) {
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    QCOMPARE(shownName(opt(displayName), opt(email)), expected);
}

void TestProfile::readingFailuresNameTheField_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not an object") << QByteArray("[1]") << "Invalid profile: the answer is not a JSON object";
    // Brackets nested this deep have to end in the ordinary message for an unreadable answer, not
    // in a crash of the reader.
    QTest::newRow("100,000 levels") << "{\"id\":\"u\",\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"
                                    << "Invalid profile: the answer is not a JSON object";
    QTest::newRow("no id") << QByteArray(R"({"createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})")
                           << "Invalid profile: \"id\" is missing";
    QTest::newRow("id a number") << QByteArray(
        R"({"id":5,"createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})")
                                 << "Invalid profile: \"id\" must be a string";
    // A number in quotes is refused, not converted.
    QTest::newRow("weight as text") << QByteArray(
        R"({"id":"u","bodyWeightKg":"80","createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})")
                                    << "Invalid profile: \"bodyWeightKg\" must be a number or null";
    // The German way of writing a date is not accepted from the server, whatever the window's
    // language.
    QTest::newRow("unreadable birth date") << QByteArray(
        R"({"id":"u","birthDate":"10.12.1990","createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})")
                                           << "Invalid profile: \"birthDate\" is not an ISO 8601 date";
    QTest::newRow("no updatedAt") << QByteArray(R"({"id":"u","createdAt":"2025-01-01T00:00:00Z"})")
                                  << "Invalid profile: \"updatedAt\" is missing";
    QTest::newRow("createdAt not a date")
        << QByteArray(R"({"id":"u","createdAt":"yesterday","updatedAt":"2025-01-01T00:00:00Z"})")
        << "Invalid profile: \"createdAt\" is not an ISO 8601 date-time";
}

void TestProfile::readingFailuresNameTheField()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // Stays empty if nothing is thrown, so a row that is read without complaint fails the
    // comparison.
    QString message;
    try {
        // Read as the profile provider reads the answer.
        UserProfile::fromJson(HttpResponse{200, json}.json());
    } catch (const Exception &e) {
        message = e.message();
    }
    QCOMPARE(message, expected);
}

void TestProfile::longDates()
{
    // The language is passed in, so this needs neither the scope nor its German setting.
    const QDate date(2025, 3, 1);
    QCOMPARE(formatLongDate(date, "de"), QStringLiteral("1. März 2025"));
    QCOMPARE(formatLongDate(date, "en"), QStringLiteral("March 1, 2025"));
    QCOMPARE(formatLongDate(date, "fr"), QStringLiteral("1 mars 2025"));
}

void TestProfile::screenShowsTheProfile()
{
    signIn();
    m_server->enqueue("/api/auth/me", 200, kProfile);
    auto screen = showProfile();
    // Checked right after attaching, before the answer can have been handled.
    QVERIFY(screen->loading());
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));
    // The first seven letters are the scheme and its blank; the token behind them is not compared.
    QCOMPARE(m_server->requestsTo("/api/auth/me").first().headers.value("authorization").left(7),
             QByteArray("Bearer "));
    QCOMPARE(screen->shownName(), QStringLiteral("Ada Lovelace"));
    QCOMPARE(screen->initials(), QStringLiteral("AL"));
    // The profile answer has no e-mail field; the address and its verified mark come from the
    // token's claims.
    QCOMPARE(screen->email(), QStringLiteral("trainee@x.de"));
    QVERIFY(screen->emailVerified());
    QCOMPARE(screen->birthday(), QStringLiteral("10. Dezember 1990"));
    QCOMPARE(screen->memberSince(), QStringLiteral("1. März 2025"));
    QCOMPARE(screen->bodyWeight(), QStringLiteral("82,5 kg")); // the German window's comma
    // The profile's own locale is shown as stored and is separate from the window's language,
    // which is plain German here.
    QCOMPARE(screen->locale(), QStringLiteral("de-CH"));
    QCOMPARE(m_scope->mcpActionRegistryProvider()->descriptorsForRoute("profile").size() >= 1, true);
}

void TestProfile::weightIsShownInThePreferredUnitAndLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("shown"); // 82.5 kg
    QTest::newRow("English, kg") << "en"
                                 << "kg"
                                 << "82.5 kg";
    // 82.5 / 0.45359237 is about 181.88, shown with one decimal as 181.9.
    QTest::newRow("English, lbs") << "en"
                                  << "lbs"
                                  << "181.9 lbs";
    QTest::newRow("German, lbs") << "de"
                                 << "lbs"
                                 << "181,9 lbs";
    QTest::newRow("French, kg") << "fr"
                                << "kg"
                                << "82,5 kg";
}

void TestProfile::weightIsShownInThePreferredUnitAndLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, unit);
    QFETCH(QString, shown);
    signIn();
    m_server->enqueue("/api/auth/me", 200, kProfile);
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));
    // Created after the load, so the signals it counts come from the two setting changes and not
    // from the arriving profile.
    QSignalSpy changed(screen.get(), &ProfileScreenState::changed);
    test::await(m_scope->localeProvider()->setLocale(language));
    test::await(m_scope->workoutSettingsProvider()->setWeightUnit(weightUnitFromCode(unit)));
    // A change of either is shown at once, as the editor shows the weight.
    QVERIFY(!changed.isEmpty());
    // No second answer is queued: the text is worked out anew from the weight already loaded.
    QCOMPARE(screen->bodyWeight(), shown);
}

void TestProfile::avatarLoadsOnlyFromSafeAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown"); // empty: the initials
    QTest::newRow("https") << "https://cdn.example.com/ada.png"
                           << "https://cdn.example.com/ada.png";
    QTest::newRow("http to the stand-in (local build)") << "http://127.0.0.1:5200/ada.png"
                                                        << "http://127.0.0.1:5200/ada.png";
    // Plain http is accepted for the local address above but not for another host.
    QTest::newRow("http elsewhere") << "http://cdn.example.com/ada.png"
                                    << "";
    QTest::newRow("local file") << "file:///home/ada/.ssh/id_ed25519"
                                << "";
    QTest::newRow("resource") << "qrc:/qt/qml/Liftora/logo.png"
                              << "";
    QTest::newRow("share") << "\\\\host\\share\\ada.png"
                           << "";
}

void TestProfile::avatarLoadsOnlyFromSafeAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    signIn();
    QByteArray profile = kProfile;
    // Replaces the null by exact text, so the profile stays the same except for its avatar
    // address.
    profile.replace(R"("avatarUrl":null)", R"("avatarUrl":")" + address.toUtf8() + '"');
    m_server->enqueue("/api/auth/me", 200, profile);
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));
    // A refused address reads as empty, which tells the view to fall back to the initials; these
    // have to be there in either case.
    QCOMPARE(screen->avatarUrl(), shown);
    QCOMPARE(screen->initials(), QStringLiteral("AL"));
}

void TestProfile::notSignedIn()
{
    m_scope->authServiceProvider()->setState(AuthState::unauthenticated());
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasError(); }));
    QCOMPARE(screen->errorText(), QStringLiteral("Exception: Nicht authentifiziert"));
    // Shown in the window's language (German here), without the error's kind.
    QCOMPARE(screen->shownErrorText(), QStringLiteral("Nicht authentifiziert"));
    // The missing sign-in is noticed before any request goes out.
    QVERIFY(m_server->requests().isEmpty());
}

void TestProfile::retryKeepsTheShownViewAndLeavingDiscards()
{
    signIn();
    m_server->enqueue("/api/auth/me", 500, R"({"detail":"boom"})");
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasError(); }));
    // Only the prefix is compared, as the rest describes the failed request.
    QVERIFY(screen->errorText().startsWith("Exception: "));

    // The retry keeps the error view until the answer comes, then shows the profile.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    screen->retry();
    QVERIFY(screen->hasError());
    QVERIFY(!screen->loading());
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));

    // A change of the authentication state shows the ring until the new answer.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    // Unlike a retry, a new sign-in may belong to another person, so the old profile is not kept
    // on view while loading.
    signIn();
    QVERIFY(screen->loading());
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));

    // Leaving the screen discards the profile: showing it again loads it afresh.
    screen.reset();
    // The provider lives in the scope and outlasts the screen, so this shows that it really let
    // the profile go.
    QVERIFY(!userProfileProvider(m_scope.get())->profile());
    m_server->enqueue("/api/auth/me", 200, kProfile);
    auto again = showProfile();
    QVERIFY(again->loading());
    QVERIFY(test::waitUntil([&] { return again->hasProfile(); }));
    // The failed load, the retry, the load after the second sign-in and the one for the new screen
    // make four.
    QCOMPARE(m_server->requestsTo("/api/auth/me").size(), 4);
}

void TestProfile::openEditNeedsALoadedProfile()
{
    signIn();
    // The last argument leaves the request hanging, which keeps the screen in its loading state
    // for the check below.
    m_server->enqueue("/api/auth/me", FakeHttpServer::Answer{200, {}, true});
    auto screen = showProfile();
    // The action reports its refusal in English although the window is German.
    QCOMPARE(runError(findAction(screen->actions(), "profile.open_edit"), McpJson::object()),
             QStringLiteral("Profile not loaded yet. Wait for the profile screen to load."));
    QVERIFY(!m_scope->navigator()->hasPushedPages());

    // The hanging load is dropped when the screen is shown anew.
    screen.reset();
    // The old screen was reset first on purpose: a direct assignment would attach the new screen
    // while the old one still existed.
    screen = showProfile();
    m_server->enqueue("/api/auth/me", 200, kProfile);
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));
    // An action with nothing to report returns null, which here means success.
    QVERIFY(runAction(findAction(screen->actions(), "profile.open_edit")).is_null());
    QCOMPARE(m_scope->navigator()->pushedPages().size(), 1);
    QCOMPARE(m_scope->navigator()->pushedPages().first().name, QStringLiteral("edit_profile"));
    // The loaded profile travels to the editor as a page property, so the editor need not fetch it
    // again.
    QCOMPARE(m_scope->navigator()->pushedPages().first().properties.value("profile").value<UserProfile>().id,
             QStringLiteral("u1"));
}

void TestProfile::weightRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Undefined means that no request may go out, while null is a real value that clears the
    // weight on the server.
    QTest::addColumn<QJsonValue>("sent");
    QTest::newRow("comma") << "82,5"
                           << "" << QJsonValue(82.5);
    QTest::newRow("two commas") << "82,5,1"
                                << "Ungültige Zahl" << QJsonValue(QJsonValue::Undefined);
    // A decimal point is understood in the German window too, so this row fails on its range and
    // not as an invalid number.
    QTest::newRow("below") << "19.9"
                           << "Wert zwischen 20 und 400 kg" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("above") << "400.1"
                           << "Wert zwischen 20 und 400 kg" << QJsonValue(QJsonValue::Undefined);
    // Both bounds belong to the permitted range.
    QTest::newRow("exactly 20") << "20"
                                << "" << QJsonValue(20.0);
    // Blanks around the number are ignored.
    QTest::newRow("exactly 400") << " 400 "
                                 << "" << QJsonValue(400.0);
    // A field of blanks is not an error but a cleared weight.
    QTest::newRow("empty") << "  "
                           << "" << QJsonValue(QJsonValue::Null);
}

void TestProfile::weightRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QJsonValue, sent);
    signIn();
    // Built straight from the JSON without a profile screen, so a request recorded before the save
    // is out of the question.
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    editor->setBodyWeight(typed);
    // Queued for the refused rows as well, where it goes unused; the next row starts with a new
    // server.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    test::await(editor->runSave());
    QCOMPARE(editor->bodyWeightError(), message);
    const auto puts = m_server->requestsTo("/api/auth/me");
    if (sent.isUndefined()) {
        QVERIFY(puts.isEmpty());
        // A refusal by the field's rule may not leave the editor in its saving state.
        QVERIFY(!editor->saving());
    } else {
        QCOMPARE(puts.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(puts.first().body).object().value("bodyWeightKg"), sent);
    }
}

void TestProfile::weightInPoundsAndTheWindowsLanguage()
{
    signIn();
    // The settings have to be loaded before the unit is set, so that a late load cannot interfere
    // with the editor's text.
    QVERIFY(test::waitUntil([&] { return m_scope->workoutSettingsProvider()->value().hasData(); }));
    // Done before the editor opens, because the editor fills its field in the unit it finds.
    test::await(m_scope->workoutSettingsProvider()->setWeightUnit(WeightUnit::lbs));
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    // 82.5 kg in pounds, with the German decimal comma.
    QCOMPARE(editor->bodyWeight(), QStringLiteral("181,9"));
    QCOMPARE(editor->bodyWeightSuffix(), QStringLiteral("lbs"));
    // Untouched, the weight goes back exactly as it came.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    // Converting the shown text back would send 181.9 * 0.45359237, about 82.508, so the editor
    // has to keep the original number while the field is untouched.
    test::await(editor->runSave());
    QCOMPARE(QJsonDocument::fromJson(m_server->requestsTo("/api/auth/me").first().body).object().value("bodyWeightKg"),
             QJsonValue(82.5));

    // A new editor, as the successful save has finished with the first one.
    editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    // The bounds are 20 and 400 kg, named in pounds.
    editor->setBodyWeight(QStringLiteral("44"));
    // 44 lbs is about 19.96 kg and so just under the bound. The message converts the bounds: 20 kg
    // is 44.09 lbs and 400 kg is 881.85 lbs, shown as 44,1 and 881,8.
    test::await(editor->runSave());
    QCOMPARE(editor->bodyWeightError(), QStringLiteral("Wert zwischen 44,1 und 881,8 lbs"));
    editor->setBodyWeight(QStringLiteral("232,5"));
    m_server->enqueue("/api/auth/me", 200, kProfile);
    test::await(editor->runSave());
    QCOMPARE(editor->bodyWeightError(), QString());
    const double sent = QJsonDocument::fromJson(m_server->requestsTo("/api/auth/me").last().body)
                            .object()
                            .value("bodyWeightKg")
                            .toDouble();
    // A typed weight is converted without rounding, to about 105.46 kg; the tolerance covers
    // nothing but floating-point error.
    QVERIFY(qAbs(sent - 232.5 * 0.45359237) < 1e-9);
}

void TestProfile::clearingEverySendsFourNulls()
{
    signIn();
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    const auto &actions = editor->actions();
    runAction(findAction(actions, "edit_profile.set_display_name"), {{"name", ""}});
    // The word "clear" counts in any case and with blanks around it; an empty text, as used for
    // the name, does the same.
    runAction(findAction(actions, "edit_profile.set_birth_date"), {{"date", " Clear "}});
    runAction(findAction(actions, "edit_profile.set_body_weight"), {{"weight", "CLEAR"}});
    runAction(findAction(actions, "edit_profile.set_locale"), {{"locale", ""}});
    m_server->enqueue("/api/auth/me", 200, kProfile);
    QVERIFY(runAction(findAction(actions, "edit_profile.save")).is_null());
    const auto puts = m_server->requestsTo("/api/auth/me");
    QCOMPARE(puts.size(), 1);
    QCOMPARE(puts.first().method, QByteArray("PUT"));
    // Compares the whole body: each cleared field has to be present as null, since leaving it out
    // would be a different request, and no further field may be sent.
    QCOMPARE(QJsonDocument::fromJson(puts.first().body).object(), QJsonObject({{"displayName", QJsonValue::Null},
                                                                               {"birthDate", QJsonValue::Null},
                                                                               {"bodyWeightKg", QJsonValue::Null},
                                                                               {"locale", QJsonValue::Null}}));
}

void TestProfile::refusedSaveReportsTheError()
{
    signIn();
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    m_server->enqueue("/api/auth/me", 400, R"({"detail":"displayName is too long."})");
    // A save refused by the server is an ordinary result with an "error" field, not an error
    // thrown by the action.
    const McpJson result = runAction(findAction(editor->actions(), "edit_profile.save"));
    QVERIFY(result.contains("error"));
    const QString error = QString::fromStdString(result["error"].get<std::string>());
    QVERIFY2(error.startsWith("Speichern fehlgeschlagen: Exception: "), qPrintable(error));
    // The action's result and the editor's raw error text are the same; the text for the box is
    // kept apart from it.
    QCOMPARE(editor->errorText(), error);
    // The box says what happened and what to do, not the client's text.
    QCOMPARE(editor->shownErrorText(), QStringLiteral("Speichern fehlgeschlagen: Der Server hat die Anfrage abgelehnt. "
                                                      "Versuch es später noch einmal."));
    // Released again, so that the user can try once more.
    QVERIFY(!editor->saving());
    // The editor stays open and keeps what was typed.
    QCOMPARE(m_scope->navigator()->pushedPages().size(), 1);
    QCOMPARE(editor->displayName(), QStringLiteral("Ada Lovelace"));
}

void TestProfile::fieldActions()
{
    signIn();
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    // The German window writes the weight with a decimal comma.
    QCOMPARE(editor->bodyWeight(), QStringLiteral("82,5"));
    const auto &actions = editor->actions();
    QStringList ids;
    for (const McpAction &a : actions)
        ids << a.id;
    // Fixes the order as well as the names, because the lists are compared item by item.
    QCOMPARE(ids, QStringList({"edit_profile.set_display_name", "edit_profile.set_birth_date",
                               "edit_profile.set_body_weight", "edit_profile.set_locale", "edit_profile.save",
                               "edit_profile.cancel"}));

    const McpAction &weight = findAction(actions, "edit_profile.set_body_weight");
    // The action takes a JSON number and returns the weight as a number, while the field shows it
    // as text with one decimal.
    QCOMPARE(runAction(weight, {{"weight", 75}})["weight"].get<double>(), 75.0);
    QCOMPARE(editor->bodyWeight(), QStringLiteral("75,0"));
    runAction(weight, {{"weight", "80,25"}});
    // The text form may use a comma; 80,25 is rounded to one decimal for the field.
    QCOMPARE(editor->bodyWeight(), QStringLiteral("80,3"));
    QCOMPARE(runError(weight, {{"weight", "19"}}), QStringLiteral("Weight must be a number between 20 and 400 kg."));
    // Every comparison with NaN is false, so a check for "below 20 or above 400" alone would let
    // it through.
    QCOMPARE(runError(weight, {{"weight", "nan"}}), QStringLiteral("Weight must be a number between 20 and 400 kg."));
    // A value of the wrong type gets its own message and is not read as 1.
    QCOMPARE(runError(weight, {{"weight", true}}),
             QStringLiteral("edit_profile.set_body_weight requires a \"weight\" value."));

    const McpAction &birth = findAction(actions, "edit_profile.set_birth_date");
    // Only the day is kept. A time close to midnight may not move it to the next date.
    QCOMPARE(runAction(birth, {{"date", "1985-06-15T23:30:00"}})["date"].get<std::string>(), std::string("1985-06-15"));
    QCOMPARE(runError(birth, {{"date", "15.06.1985"}}),
             QStringLiteral("Invalid date \"15.06.1985\". Use yyyy-MM-dd format."));
    // A missing argument and one of the wrong type are told apart from a date that cannot be read.
    QCOMPARE(runError(birth, McpJson::object()),
             QStringLiteral("edit_profile.set_birth_date requires a \"date\" string."));
    QCOMPARE(runError(findAction(actions, "edit_profile.set_display_name"), {{"name", 3}}),
             QStringLiteral("edit_profile.set_display_name requires a \"name\" string."));

    // The picker opens 25 years back without a chosen date.
    QCOMPARE(EditProfileScreenState::pickerInitialDate(std::nullopt, QDate(2026, 12, 15)), QDate(2001, 12, 15));

    // A name over 100 characters is refused on save, with the message under the field.
    runAction(findAction(actions, "edit_profile.set_display_name"), {{"name", std::string(101, 'a')}});
    // A refusal by a field's own rule still returns null: the message is found in the editor,
    // unlike the server's refusal, which comes back as "error".
    const McpJson saved = runAction(findAction(actions, "edit_profile.save"));
    QVERIFY(saved.is_null());
    QCOMPARE(editor->displayNameError(), QStringLiteral("Maximal 100 Zeichen"));
    QVERIFY(m_server->requestsTo("/api/auth/me").isEmpty());

    // The sub-route is reported after the frame.
    QVERIFY(test::waitUntil([&] {
        // Holds nothing until the report has arrived, hence the null check before the route is
        // read.
        const auto sub = m_scope->mcpSubRouteProvider()->value();
        return sub && sub->route == QLatin1String("edit_profile");
    }));
    // Cancelling closes the page even though the name in the field is not valid.
    runAction(findAction(actions, "edit_profile.cancel"));
    QVERIFY(!m_scope->navigator()->hasPushedPages());
}

void TestProfile::successfulSaveClosesAndReloads()
{
    signIn();
    m_server->enqueue("/api/auth/me", 200, kProfile);
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasProfile(); }));
    // The provider's profile may be dereferenced only because the wait above has seen it loaded.
    EditProfileScreenState *editor = pushEditor(*userProfileProvider(m_scope.get())->profile());
    // The blanks test that the name is trimmed before it is sent.
    runAction(findAction(editor->actions(), "edit_profile.set_display_name"), {{"name", "  Grace  "}});
    // Two answers on the same path, used in order: this one for the PUT, the next for the reload
    // that follows it.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    QByteArray reloaded = kProfile;
    // Only the reload's answer carries the new name, so seeing it on the screen shows that the
    // screen did load again.
    reloaded.replace("Ada Lovelace", "Grace");
    m_server->enqueue("/api/auth/me", 200, reloaded);
    QVERIFY(runAction(findAction(editor->actions(), "edit_profile.save")).is_null());
    QVERIFY(!m_scope->navigator()->hasPushedPages());
    // Index 0 is the first load, 1 the PUT.
    QCOMPARE(QJsonDocument::fromJson(m_server->requestsTo("/api/auth/me").at(1).body).object().value("displayName"),
             QJsonValue("Grace"));
    // The editor has closed by now, but the reload is still under way, so the name has to be
    // waited for.
    QVERIFY(test::waitUntil([&] { return screen->shownName() == QLatin1String("Grace"); }));
}

void TestProfile::textsFollowTheWindowsLanguage()
{
    // Frees the German scope before the French one opens on the same folder and server.
    m_scope.reset();
    m_scope = test::makeScope({m_dir->path(), {QStringLiteral("fr-FR")}, m_server->url().toString()});
    // Needed again because the language belongs to the new scope, as in init().
    m_scope->languageController();
    m_scope->authServiceProvider()->setState(AuthState::unauthenticated());
    auto screen = showProfile();
    QVERIFY(test::waitUntil([&] { return screen->hasError(); }));
    QCOMPARE(screen->shownErrorText(), QStringLiteral("Non authentifié"));
    // The rule is static and has no editor to ask, yet its message follows the language in effect.
    QCOMPARE(EditProfileScreenState::validateBodyWeight(QStringLiteral("82,5,1")), QStringLiteral("Nombre invalide"));

    signIn();
    EditProfileScreenState *editor = pushEditor(UserProfile::fromJson(QJsonDocument::fromJson(kProfile).object()));
    m_server->enqueue("/api/auth/me", 400, R"({"detail":"displayName is too long."})");
    const McpJson result = runAction(findAction(editor->actions(), "edit_profile.save"));
    // The assistant reads the text as before; the error box speaks French.
    QVERIFY(QString::fromStdString(result["error"].get<std::string>()).startsWith("Speichern fehlgeschlagen: "));
    // French puts a no-break space before the colon, so the text is compared with that character
    // and not a plain blank.
    QCOMPARE(editor->shownErrorText(),
             QStringLiteral("Échec de l'enregistrement\u00a0: Le serveur a refusé la demande. Réessayez plus tard."));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
