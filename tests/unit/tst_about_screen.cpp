// The About page's state, headless: what it says in each language, the licences of the build's
// library list, links opened only from that list, and its sub-route.
#include "core/auth/browser_launcher.h"
#include "core/config/build_info.h"
#include "core/l10n/locale_notifier.h"
#include "core/mcp/mcp_app_state.h"
#include "core/providers/app_scope.h"
#include "features/about/screens/about_screen_state.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace liftora;

namespace {

// Stands in for the real browser: each URL goes into a list that belongs to the test and the call
// reports success. The list is borrowed and lives in the test body, while the launcher lives on in
// the state until cleanup(), so no link may be opened after the test body returns.
class RecordingLauncher : public BrowserLauncher {
public:
    explicit RecordingLauncher(QList<QUrl> *opened) : m_opened(opened) {}
    bool openUrl(const QUrl &url) override
    {
        m_opened->append(url);
        return true;
    }

private:
    QList<QUrl> *m_opened;
};

// Takes one key out of a list of maps, in row order. A row without the key gives an empty string
// instead of being skipped, so an index into the result is also an index into the rows.
QStringList column(const QVariantList &rows, const char *key)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(QString::fromLatin1(key)).toString();
    return out;
}

} // namespace

class TestAboutScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();
    void listsEveryLibraryWithItsLicence();
    void opensOnlyItsOwnLinks();
    void reportsAndWithdrawsItsSubRoute();

private:
    void start(const QString &language);

    // QTest runs all functions and data rows on one object, so they share this directory. It is
    // declared before the scope and so is destroyed after it.
    QTemporaryDir m_dir;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<AboutScreenState> m_state;
};

void TestAboutScreen::init()
{
    m_scope = test::makeScope({m_dir.path()});
}

// The state was attached to the scope through a raw pointer, so it has to go before the scope
// does.
void TestAboutScreen::cleanup()
{
    m_state.reset();
    m_scope.reset();
}

// Waits until the language is set before the state is built, so that its first texts do not depend
// on the language an earlier row used.
void TestAboutScreen::start(const QString &language)
{
    test::await(m_scope->localeProvider()->setLocale(language));
    m_state = std::make_unique<AboutScreenState>();
    m_state->attach(m_scope.get());
}

void TestAboutScreen::textsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("flavourLabel");
    QTest::addColumn<QString>("licence");
    QTest::newRow("en") << "en"
                        << "About Liftora"
                        << "Build flavour"
                        << "Liftora: all rights reserved.";
    QTest::newRow("de") << "de"
                        << "Über Liftora"
                        << "Build-Variante"
                        << "Liftora: alle Rechte vorbehalten.";
    // The French text has a no-break space before the colon; an ordinary space there would compare
    // as different.
    QTest::newRow("fr") << "fr"
                        << "À propos de Liftora"
                        << "Variante de compilation"
                        << "Liftora\u00a0: tous droits réservés.";
}

void TestAboutScreen::textsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, flavourLabel);
    QFETCH(QString, licence);
    // Starts in English and switches afterwards, so the row tests a state that is already
    // attached. The spy comes after start(), which keeps signals from attaching out of its count.
    start(QStringLiteral("en"));
    QSignalSpy changed(m_state.get(), &AboutScreenState::textsChanged);
    test::await(m_scope->localeProvider()->setLocale(language));
    // The English row sets the language that is already in use, so no change signal is demanded
    // there.
    if (language != QLatin1String("en"))
        QVERIFY(!changed.isEmpty());

    QCOMPARE(m_state->title(), title);
    QCOMPARE(m_state->versionText(), QStringLiteral("Version " LIFTORA_EXPECTED_VERSION));
    QCOMPARE(m_state->licenceText(), licence);
    const QVariantList rows = m_state->buildRows();
    QCOMPARE(column(rows, "label").first(), QStringLiteral("Qt"));
    QCOMPARE(column(rows, "label").last(), flavourLabel);
    // qVersion() is the Qt loaded at run time; more text may follow it in the value. The second
    // row just has to hold something like "3.45".
    QVERIFY(column(rows, "value").first().startsWith(QString::fromLatin1(qVersion())));
    QVERIFY2(column(rows, "value").at(1).contains(QRegularExpression(QStringLiteral("\\d+\\.\\d+"))),
             qPrintable(column(rows, "value").at(1)));
    QCOMPARE(column(rows, "value").last(), buildinfo::flavorName() + QStringLiteral(", ") + buildinfo::buildType());
}

void TestAboutScreen::listsEveryLibraryWithItsLicence()
{
    start(QStringLiteral("en"));
    const QVariantList licences = m_state->licences();
    QStringList names;
    // Section 0 to -2 drops the last piece between spaces and keeps the rest, so a name of two
    // words such as "Material Icons" stays whole.
    for (const QString &name : column(licences, "name"))
        names << name.section(QLatin1Char(' '), 0, -2); // without the version
    QCOMPARE(names,
             (QStringList{"Qt", "QCoro", "SQLiteCpp", "nlohmann/json", "QtKeychain", "SQLite", "Material Icons"}));
    // Each with the version this build found, its licence and how it is used.
    QCOMPARE(column(licences, "name").first(), QStringLiteral("Qt " QT_VERSION_STR));
    QCOMPARE(column(licences, "detail").at(1), QStringLiteral("MIT · linked"));
    QCOMPARE(column(licences, "detail").last(), QStringLiteral("Apache-2.0 · built in"));
    for (const QVariant &entry : licences) {
        const QVariantMap map = entry.toMap();
        QVERIFY2(QUrl(map.value("url").toString()).scheme() == QLatin1String("https"),
                 qPrintable(map.value("name").toString()));
        // A trailing space would mean that a library's version came out empty.
        QVERIFY2(!map.value("name").toString().endsWith(QLatin1Char(' ')), qPrintable(map.value("name").toString()));
    }
}

void TestAboutScreen::opensOnlyItsOwnLinks()
{
    start(QStringLiteral("en"));
    QList<QUrl> opened;
    m_state->setBrowserLauncher(std::make_unique<RecordingLauncher>(&opened));
    const QStringList links = column(m_state->links(), "url");
    QCOMPARE(links.first(), buildinfo::homepage());
    QVERIFY(m_state->openLink(links.first()));
    // Index 2 is SQLiteCpp in the order checked by listsEveryLibraryWithItsLicence(), hence the
    // second address expected below.
    QVERIFY(m_state->openLink(column(m_state->licences(), "url").at(2)));
    // A page of anyone's choosing (a hostile QML or assistant) is refused.
    QVERIFY(!m_state->openLink(QStringLiteral("file:///etc/passwd")));
    QVERIFY(!m_state->openLink(QStringLiteral("https://example.com/")));
    // Comparing the whole list also proves that the refused addresses never reached the launcher.
    QCOMPARE(opened,
             (QList<QUrl>{QUrl(links.first()), QUrl(QStringLiteral("https://github.com/SRombauts/SQLiteCpp"))}));
}

void TestAboutScreen::reportsAndWithdrawsItsSubRoute()
{
    start(QStringLiteral("en"));
    auto *subRoute = m_scope->mcpSubRouteProvider();
    QVERIFY(test::waitUntil([&] { return subRoute->value().has_value(); }));
    QCOMPARE(subRoute->value()->route, QStringLiteral("about"));
    m_state.reset();
    // Checked without waiting: the route has to be withdrawn while the state is being destroyed,
    // not in a later turn of the event loop.
    QVERIFY(!subRoute->value().has_value());
}

// TestAboutScreen is declared in a .cpp with Q_OBJECT, so its moc output has to be included after
// the class.
QTEST_MAIN(TestAboutScreen)
#include "tst_about_screen.moc"
