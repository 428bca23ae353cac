// The profile route and its editor in the real window against a scripted backend: what is
// shown, a tap on the pencil, the editor's field message and error box, the birth-date calendar
// picked with the pointer and the keyboard in each language, and no QML warning on the way. With LIFTORA_CAPTURE_DIR
// set, each scenario leaves PNG captures of the window there.
#include "app/liftora_root.h"
#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/navigation/dialog_host.h"
#include "core/providers/app_scope.h"
#include "core/providers/preferences_store.h"
#include "core/providers/workout_settings.h"
#include "core/l10n/long_date.h"
#include "fake_http_server.h"
#include "test_support.h"
#include "window_test_support.h"

#include <QDir>
#include <functional>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// A statically linked QML module is registered only when its plugin is named here; without this
// line the engine cannot resolve the app's own module when openWindow loads Main.qml.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;
using test::FakeHttpServer;

namespace {
using test::findItem;

QQuickItem *findItemWhere(QQuickItem *root, const std::function<bool(QQuickItem *)> &wanted)
{
    if (!root)
        return nullptr;
    if (wanted(root))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItemWhere(child, wanted))
            return found;
    return nullptr;
}

// The reply the tests queue for /api/auth/me. Its values return in the checks: 82.5 as "82,5",
// 1990-12-10 as the calendar's first month. The locale "de-CH" differs from every window language
// used here, so a page that followed the profile instead of the window would show in the English
// and French rows.
const QByteArray kProfile = R"({"id":"u1","displayName":"Ada Lovelace","avatarUrl":null,"birthDate":"1990-12-10",
    "bodyWeightKg":82.5,"weightUnit":null,"distanceUnit":null,"locale":"de-CH",
    "createdAt":"2025-03-01T10:00:00.000Z","updatedAt":"2025-03-02T10:00:00.000Z"})";
} // namespace

class TestProfileViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::QmlProblems::install(); }
    void init() { test::QmlProblems::clear(); }
    void cleanup();
    void profileAndEditor_data();
    void profileAndEditor();
    void errorView();
    void aHangingPushBeforeSignOutShowsProgress();
    void birthDatePicker_data();
    void birthDatePicker();
    void birthDatePickerYear_data();
    void birthDatePickerYear();
    void profileInTheWindowsLanguage_data();
    void profileInTheWindowsLanguage();
    void pagesScroll_data();
    void pagesScroll();

private:
    // `system`: the system's languages; `language`: a stored choice, if any.
    void openWindow(const QString &theme, const QString &system = QStringLiteral("de-DE"),
                    const QString &language = {});
    // Looks once and does not wait, so it also serves to see that something has gone. Null without
    // a window.
    QQuickItem *item(const QString &name) const { return m_window ? findItem(m_window->contentItem(), name) : nullptr; }
    QQuickItem *waitForItem(const QString &name);
    void tap(QQuickItem *target);
    void capture(const QString &name) { QVERIFY(test::captureWindow(m_window, name)); }
    void openProfile();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<LiftoraRoot> m_root;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Owned by m_engine as its root object, so it is valid only as long as the engine lives.
    QQuickWindow *m_window = nullptr;
};

void TestProfileViews::cleanup()
{
    // Teardown runs from user to used: the QML objects go first, then the root and the scope they
    // work on, and last the server whose address the scope was given. The next openWindow replaces
    // m_dir, when no scope uses it any more.
    m_engine.reset();
    m_window = nullptr;
    m_root.reset();
    m_scope.reset();
    m_server.reset();
    // Checked last, so that warnings raised while the window is torn down count too.
    QVERIFY2(test::QmlProblems::none(), qPrintable(test::QmlProblems::text()));
}

void TestProfileViews::openWindow(const QString &theme, const QString &system, const QString &language)
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeHttpServer>();
    // The server must exist by now, since the scope takes its address.
    m_scope = test::makeScope({m_dir->path(), {system}, m_server->url().toString()});
    test::storeSignedInSession(m_scope.get());
    // Theme and language are stored before the root and the engine exist, so the window starts
    // with them and does not have to switch.
    m_scope->preferencesStore()->set(prefkeys::themeMode, theme);
    if (!language.isEmpty())
        m_scope->preferencesStore()->set(prefkeys::locale, language);
    m_root = std::make_unique<LiftoraRoot>(m_scope.get());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_scope->attachToEngine(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_window->resize(1100, 900);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

QQuickItem *TestProfileViews::waitForItem(const QString &name)
{
    QQuickItem *found = nullptr;
    // The look-up is repeated on each try because a page may create the item late. It counts once
    // it is visible and has a width, as a click needs a real centre.
    test::waitUntil([&] {
        found = item(name);
        return found && found->isVisible() && found->width() > 0;
    });
    return found;
}

void TestProfileViews::tap(QQuickItem *target)
{
    QVERIFY(target);
    QQuickItem *stack = item("pageStack");
    // While the page stack is busy with a transition the target still moves. The position is
    // therefore taken only after the wait; taken earlier, the click could land beside the item.
    QVERIFY(test::waitUntil([&] { return stack && !stack->property("busy").toBool(); }));
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TestProfileViews::openProfile()
{
    QVERIFY(waitForItem("appShell"));
    auto *shellState = item("appShell")->property("state").value<QObject *>();
    QVERIFY(shellState);
    // The method is called by name at run time, so the compiler does not check it; the wait for
    // profileScreen shows whether page 4 really was the profile.
    QMetaObject::invokeMethod(shellState, "navigate", Q_ARG(int, 4));
    QVERIFY(waitForItem("profileScreen"));
}

void TestProfileViews::profileAndEditor_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light";
    QTest::newRow("dark") << "dark";
}

void TestProfileViews::profileAndEditor()
{
    QFETCH(QString, theme);
    openWindow(theme);
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    QVERIFY(waitForItem("profileContent"));
    QCOMPARE(item("shownName")->property("text").toString(), QStringLiteral("Ada Lovelace"));
    QCOMPARE(item("avatarInitials")->property("text").toString(), QStringLiteral("AL"));
    QCOMPARE(item("emailText")->property("text").toString(), QStringLiteral("test@liftora.test"));
    // A calendar beside the day the account began, a cake beside the birthday.
    QCOMPARE(item("memberSinceRow")->property("symbol").toString(), QStringLiteral("calendar_today"));
    QCOMPARE(item("birthdayRow")->property("symbol").toString(), QStringLiteral("cake"));
    capture("profile-" + theme);

    tap(waitForItem("editProfileButton"));
    QVERIFY(waitForItem("editProfileScreen"));
    QQuickItem *weight = waitForItem("bodyWeightField");
    QVERIFY(weight);
    QObject *state = item("editProfileScreen")->property("screenState").value<QObject *>();
    // In the German window the weight reads with a decimal comma.
    QCOMPARE(state->property("bodyWeight").toString(), QStringLiteral("82,5"));
    // The language is a choice of the app's languages; a tag stored otherwise stays offered.
    QQuickItem *language = waitForItem("localeField");
    QCOMPARE(language->property("displayText").toString(), QStringLiteral("de-CH"));
    QCOMPARE(language->property("count").toInt(), 5);
    tap(language);
    QVERIFY(test::waitUntil([&] {
        auto *popup = language->property("popup").value<QObject *>();
        return popup && popup->property("opened").toBool();
    }));
    QTest::keyClick(m_window, Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(state->property("locale").toString(), QStringLiteral("en"));
    QCOMPARE(language->property("displayText").toString(), QStringLiteral("English"));
    QCOMPARE(language->property("count").toInt(), 5);
    // A refused weight: the message under the field, nothing sent.
    state->setProperty("bodyWeight", QStringLiteral("19,9"));
    tap(waitForItem("saveButton"));
    QTRY_COMPARE(state->property("bodyWeightError").toString(), QStringLiteral("Wert zwischen 20 und 400 kg"));
    QCOMPARE(m_server->requestsTo("/api/auth/me").size(), 1);
    // A refused save: the error box.
    state->setProperty("bodyWeight", QStringLiteral("81"));
    m_server->enqueue("/api/auth/me", 500, R"({"detail":"Internal error"})");
    tap(waitForItem("saveButton"));
    QVERIFY(waitForItem("saveErrorBox"));
    capture("edit-profile-" + theme);
}

void TestProfileViews::errorView()
{
    openWindow("light");
    m_server->enqueue("/api/auth/me", 500, R"({"detail":"boom"})");
    openProfile();
    QVERIFY(waitForItem("profileError"));
    QVERIFY(waitForItem("deletionNeedsServer"));
    QVERIFY(waitForItem("errorDeleteAccountButton"));
    capture("profile-error");

    // Without the profile (the server is away) the user can still sign out: the question, the
    // push refused, the warning with a confirm button that looks as live as it is.
    test::await(m_scope->databaseProvider()->insertTag(db::companions::tag({}, QStringLiteral("Eigene"), 1)));
    tap(waitForItem("errorSignOutButton"));
    QVERIFY(waitForItem("confirmDialog"));
    QCOMPARE(item("confirmDialogTitle")->property("text").toString(), QStringLiteral("Wirklich abmelden?"));
    tap(waitForItem("confirmDialogConfirm"));
    QVERIFY(test::waitUntil([&] {
        QQuickItem *title = item("confirmDialogTitle");
        return title && title->property("text").toString() == QStringLiteral("Synchronisation fehlgeschlagen");
    }));
    QQuickItem *anyway = waitForItem("confirmDialogConfirm");
    QCOMPARE(anyway->property("label").toString(), QStringLiteral("Trotzdem abmelden"));
    QVERIFY(test::waitUntil([&] { return anyway->opacity() == 1.0; }));
    capture("sign-out-warning");
    // The pointer still rests where the question's confirm button was: under this one. Hovered,
    // it must stay as strong as the live button it is, not fade towards a disabled look.
    QTest::mouseMove(m_window, anyway->mapToScene(QPointF(anyway->width() / 2, anyway->height() / 2)).toPoint());
    QVERIFY(test::waitUntil([&] { return anyway->property("hovered").toBool(); }));
    QQuickItem *box = findItem(anyway, "appButtonBox");
    // White on its fill at 4.5:1 at least, as text of this size needs to read.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    QVERIFY(test::waitUntil(
        [&] {
            const QColor fill = box->property("color").value<QColor>();
            return fill.isValid() && 1.05 / (luminance(fill) + 0.05) >= 4.5;
        },
        2000));
    capture("sign-out-warning-hovered");
    tap(anyway);
    QVERIFY(test::waitUntil([&] { return !m_scope->authServiceProvider()->state().isAuthenticated(); }));
}

void TestProfileViews::aHangingPushBeforeSignOutShowsProgress()
{
    openWindow("dark");
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    QVERIFY(waitForItem("profileContent"));
    test::await(m_scope->databaseProvider()->insertTag(db::companions::tag({}, QStringLiteral("Eigene"), 1)));
    m_server->enqueue("/api/sync/push", FakeHttpServer::Answer{200, {}, true}); // held
    tap(waitForItem("signOutButton"));
    QVERIFY(waitForItem("confirmDialog"));
    tap(waitForItem("confirmDialogConfirm"));

    QVERIFY(test::waitUntil([&] {
        QQuickItem *title = item("confirmDialogTitle");
        return title && title->property("text").toString() == QStringLiteral("Änderungen werden gesendet");
    }));
    QVERIFY(waitForItem("confirmDialogProgress"));
    QVERIFY(waitForItem("confirmDialogMessage"));
    QVERIFY(!item("confirmDialogConfirm")->isVisible());
    capture("sign-out-progress");
    tap(waitForItem("confirmDialogCancel"));
    QVERIFY(test::waitUntil([&] { return !m_scope->dialogHost()->isOpen(); }));
    QVERIFY(m_scope->authServiceProvider()->state().isAuthenticated());
}

void TestProfileViews::birthDatePicker_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("monthTitle");
    QTest::newRow("de") << "de"
                        << "Dezember 1990";
    QTest::newRow("en") << "en"
                        << "December 1990";
    QTest::newRow("fr") << "fr"
                        << "Décembre 1990";
}

void TestProfileViews::birthDatePicker()
{
    QFETCH(QString, language);
    QFETCH(QString, monthTitle);
    // The system stays German in every row, so the English and French rows pass only if the stored
    // choice wins over it.
    openWindow("light", QStringLiteral("de-DE"), language);
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    tap(waitForItem("editProfileButton"));
    QVERIFY(waitForItem("editProfileScreen"));
    QObject *state = item("editProfileScreen")->property("screenState").value<QObject *>();

    // The calendar opens on the stored birth date's month, named in the window's language.
    tap(waitForItem("birthDateBox"));
    QVERIFY(waitForItem("birthDatePicker"));
    QCOMPARE(item("monthTitle")->property("text").toString(), monthTitle);
    // One cell per day, in seven columns: the 1st, 2nd and 8th each in a place of their own.
    QQuickItem *first = waitForItem("day_1");
    QQuickItem *second = item("day_2");
    QQuickItem *eighth = item("day_8");
    QVERIFY(first && second && eighth);
    QVERIFY(first->width() > 20);
    const QPointF a = first->mapToScene({0, 0});
    const QPointF b = second->mapToScene({0, 0});
    const QPointF c = eighth->mapToScene({0, 0});
    // 1 December 1990 is a Saturday. The 2nd stands beside it in a week that starts on Monday, but
    // opens the next row in one that starts on Sunday, so only a different place is asked for. The
    // 8th is seven cells on and falls under the 1st either way.
    QVERIFY(b != a);
    QCOMPARE(c.x(), a.x());
    QVERIFY(c.y() > a.y());
    capture("birth-date-picker-" + language);

    // Picked with the pointer.
    tap(item("day_15"));
    tap(item("pickerOk"));
    // The closed calendar must be gone before the box is tapped again, or the next look-up could
    // find the old one.
    QVERIFY(test::waitUntil([&] { return !item("birthDatePicker"); }));
    // The expected text comes from formatLongDate itself, so this checks the day and the language;
    // the wording is pinned in profileInTheWindowsLanguage.
    QCOMPARE(state->property("birthDateText").toString(), formatLongDate(QDate(1990, 12, 15), language));

    // Picked with the keyboard: the next day, then Enter.
    tap(waitForItem("birthDateBox"));
    QVERIFY(waitForItem("birthDatePicker"));
    // The reopened calendar starts on the 15th picked above, so one step right gives the 16th.
    QTest::keyClick(m_window, Qt::Key_Right);
    QTest::keyClick(m_window, Qt::Key_Return);
    QVERIFY(test::waitUntil([&] { return !item("birthDatePicker"); }));
    QCOMPARE(state->property("birthDateText").toString(), formatLongDate(QDate(1990, 12, 16), language));

    // Nothing of the closed calendar is left over the form: the name field takes clicks and keys.
    QQuickItem *nameInput = item("displayNameField")->findChild<QQuickItem *>("fieldInput");
    QVERIFY(nameInput);
    tap(nameInput);
    // The click puts the cursor wherever it lands; End moves it behind the last letter, so the "!"
    // is appended.
    QTest::keyClick(m_window, Qt::Key_End);
    QTest::keyClick(m_window, Qt::Key_Exclam, Qt::ShiftModifier);
    QCOMPARE(state->property("displayName").toString(), QStringLiteral("Ada Lovelace!"));
}

void TestProfileViews::birthDatePickerYear_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QDate>("saved");
    // From the year list with the pointer, then a day.
    QTest::newRow("list and pointer") << "list" << QDate(1985, 12, 17);
    // The year typed into the box, then a day clicked: the day is in the typed year.
    QTest::newRow("typed, day clicked") << "typed" << QDate(1992, 12, 17);
    // The keyboard alone: the year typed, Enter back to the days, arrows, Enter.
    QTest::newRow("keyboard") << "keyboard" << QDate(1992, 12, 17);
}

void TestProfileViews::birthDatePickerYear()
{
    QFETCH(QString, how);
    QFETCH(QDate, saved);
    openWindow("light", QStringLiteral("de-DE"), QStringLiteral("en"));
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    tap(waitForItem("editProfileButton"));
    QVERIFY(waitForItem("editProfileScreen"));
    tap(waitForItem("birthDateBox"));
    QVERIFY(waitForItem("birthDatePicker"));
    QCOMPARE(item("monthTitle")->property("text").toString(), QStringLiteral("December 1990"));

    QQuickItem *yearBox = item("yearBox");
    QVERIFY(yearBox);
    tap(yearBox);
    auto *popup = yearBox->property("popup").value<QObject *>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    if (how == u"list") {
        // The row of 1985 in the open list, clicked as a person would.
        QQuickItem *list = popup->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findItemWhere(list, [](QQuickItem *i) {
                         return i->property("text").toString() == QLatin1String("1985") && i->isVisible();
                     })));
        tap(row);
    } else {
        for (const char digit : std::string("1992"))
            QTest::keyClick(m_window, digit);
    }
    QTRY_VERIFY(!popup->property("visible").toBool());
    QCOMPARE(item("monthTitle")->property("text").toString(), QStringLiteral("December %1").arg(saved.year()));

    if (how == u"keyboard") {
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(item("birthDatePicker")); // Enter in the year box picks no day
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(m_window, Qt::Key_Right);
        QTest::keyClick(m_window, Qt::Key_Return);
    } else {
        // The new month's cells, once laid out below the weekday names (a person sees them drawn).
        QTRY_VERIFY(item("day_17") && item("day_17")->y() > 0);
        tap(item("day_17"));
        tap(item("pickerOk"));
    }
    QVERIFY(test::waitUntil([&] { return !item("birthDatePicker"); }));

    // Saved as picked.
    m_server->enqueue("/api/auth/me", 200, kProfile);
    tap(waitForItem("saveButton"));
    QByteArray body;
    QVERIFY(test::waitUntil([&] {
        for (const FakeHttpServer::Request &request : m_server->requestsTo("/api/auth/me"))
            if (request.method != "GET")
                body = request.body;
        return !body.isEmpty();
    }));
    QVERIFY2(body.contains("\"birthDate\":\"" + saved.toString(Qt::ISODate).toLatin1() + '"'), body.constData());
}

void TestProfileViews::profileInTheWindowsLanguage_data()
{
    QTest::addColumn<QString>("system");
    // delete button, birthday label, editor title, the editor's birth date
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("German") << "de-DE"
                            << QStringList{"Account löschen", "Geburtstag", "Profil bearbeiten", "10. Dezember 1990"};
    QTest::newRow("English") << "en-US"
                             << QStringList{"Delete account", "Birthday", "Edit profile", "December 10, 1990"};
    QTest::newRow("French") << "fr-FR"
                            << QStringList{"Supprimer le compte", "Date de naissance", "Modifier le profil",
                                           "10 décembre 1990"};
}

void TestProfileViews::profileInTheWindowsLanguage()
{
    QFETCH(QString, system);
    QFETCH(QStringList, expected);
    openWindow(QStringLiteral("light"), system);
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    QVERIFY(waitForItem("profileContent"));
    // Texts from both pages are gathered first and compared at the end, so both captures exist
    // even when a text is wrong.
    QStringList shown{item("deleteAccountButton")->property("label").toString(),
                      findItem(item("birthdayRow"), "infoLabel")->property("text").toString()};
    capture("profile-" + system);
    tap(waitForItem("editProfileButton"));
    QVERIFY(waitForItem("editProfileScreen"));
    shown << item("editProfileTitle")->property("text").toString()
          << item("birthDateText")->property("text").toString();
    capture("edit-profile-" + system);
    QCOMPARE(shown, expected);
}

void TestProfileViews::pagesScroll_data()
{
    QTest::addColumn<bool>("editor");
    QTest::addColumn<bool>("touchpad");
    QTest::newRow("profile, wheel") << false << false;
    QTest::newRow("profile, touchpad") << false << true;
    QTest::newRow("editor, wheel") << true << false;
    QTest::newRow("editor, touchpad") << true << true;
}

// Like the exercise form: wheel, touchpad and a scroll bar when the window is short.
void TestProfileViews::pagesScroll()
{
    QFETCH(bool, editor);
    QFETCH(bool, touchpad);
    openWindow(QStringLiteral("light"));
    // Low enough that both pages are taller than the window; at the usual 900 there might be
    // nothing to scroll.
    m_window->resize(1000, 360);
    m_server->enqueue("/api/auth/me", 200, kProfile);
    openProfile();
    QVERIFY(waitForItem("profileContent"));
    if (editor) {
        tap(waitForItem("editProfileButton"));
        QVERIFY(waitForItem("editProfileScreen"));
    }
    // The profile's content item scrolls itself, while in the editor it is the body below the
    // screen item.
    QQuickItem *flickable = waitForItem(editor ? "editProfileBody" : "profileContent");
    QVERIFY(flickable);
    QTRY_VERIFY(flickable->property("contentHeight").toReal() > flickable->height());
    QQuickItem *bar = test::verticalScrollBar(flickable);
    QVERIFY2(bar, "no vertical scroll bar");
    QTRY_VERIFY(bar->isVisible());
    const qreal before = flickable->property("contentY").toReal();
    test::scrollDown(m_window, flickable->mapToScene(QPointF(flickable->width() / 2, flickable->height() / 2)),
                     touchpad);
    // Scrolling may take several frames, hence the retry; the margin of 10 keeps a tiny shift from
    // passing as a scroll.
    QTRY_VERIFY(flickable->property("contentY").toReal() > before + 10);
}

QTEST_MAIN(TestProfileViews)
#include "tst_profile_views.moc"
