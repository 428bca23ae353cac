// Language resolution, picking a text per catalogue, and the completeness of the catalogues.
#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/language_controller.h"
#include "core/l10n/locale_notifier.h"
#include "core/l10n/shown_messages.h"
#include "core/providers/preferences_store.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace liftora;

namespace {
// Checks how the language is chosen and how texts follow it, and scans the QML sources and the
// translation catalogues for rules the compiler doesn't know. The catalogue tests share readTs(),
// which flattens a .ts file into a list of messages, and key(), which makes messages of two files
// comparable. The tests that switch the language stack a store in a temporary directory, a
// notifier on the store and a controller on the notifier. The controller's language applies to
// QCoreApplication::translate() and so to the whole process, which is why each of these tests
// builds its own.
struct Message {
    QString context;
    QString source;
    QString comment;
    QString translation;
    // Set only by the attribute type="unfinished" on the translation; a message can be finished in
    // this sense and still have an empty text.
    bool unfinished = false;
};

// Reads the file as a stream and returns its messages in file order. A file that can't be opened
// gives an empty list, so callers check for that where an empty list would look like success.
QList<Message> readTs(const QString &path)
{
    QList<Message> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // The name stands once at the head of a context, so it is kept and given to each message
        // that follows until the next name.
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from empty fields: a message without a comment element must not inherit the
            // comment of the one before it.
            current = Message{context, {}, {}, {}, false};
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            current.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attribute is read before the text, because readElementText() moves the reader on
            // to the end tag and the attributes are gone.
            current.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
            current.translation = xml.readElementText();
            // The translation comes after source and comment in a message, so the message is
            // complete here. One without a translation element is not listed.
            out << current;
        }
    }
    return out;
}

// The comment is part of the key because the same source text may stand twice in one context with
// different comments. "Repetitions" in ExerciseType without a comment gives
// "ExerciseType|Repetitions|".
QString key(const Message &m)
{
    return m.context + "|" + m.source + "|" + m.comment;
}
} // namespace

class TestLocalization : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: resolve() runs once for each row of
    // resolve_data(), and so on for the others.
    void resolve_data();
    void resolve();
    void controllerFollowsTheStoredLanguage();
    void pickingRule();
    void catalogueOfUnknownCode();
    void isSupported_data();
    void isSupported();
    void shownMessages_data();
    void shownMessages();
    void oneTooltipControl();
    void cataloguesAreComplete();
    void cataloguesKeepOneRegister_data();
    void cataloguesKeepOneRegister();
    void everySourceTextIsInTheCatalogues();
};

void TestLocalization::resolve_data()
{
    QTest::addColumn<QString>("stored"); // "-": none stored
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("expected");
    // Only the language part counts: "de-AT" is taken as "de".
    QTest::newRow("Austrian German system") << "-" << QStringList{"de-AT"} << "de";
    QTest::newRow("Canadian French system") << "-" << QStringList{"fr-CA", "en-CA"} << "fr";
    // When no system language is supported the result is German, not English.
    QTest::newRow("Spanish system") << "-" << QStringList{"es-ES"} << "de";
    // The list is searched in order past what isn't supported: es-ES is skipped and en-GB gives
    // "en".
    QTest::newRow("Spanish then English") << "-" << QStringList{"es-ES", "en-GB"} << "en";
    QTest::newRow("no system languages") << "-" << QStringList{} << "de";
    QTest::newRow("stored beats system") << "fr" << QStringList{"en-US"} << "fr";
    // A stored code that isn't supported still keeps the system out: the result is the German
    // fallback, although en-US would have given "en".
    QTest::newRow("stored es shows German") << "es" << QStringList{"en-US"} << "de";
}

void TestLocalization::resolve()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, system);
    QFETCH(QString, expected);
    // The table can hold only text, so "-" stands for the missing value that resolve() treats
    // differently from a stored one.
    const std::optional<QString> s = stored == "-" ? std::nullopt : std::optional(stored);
    QCOMPARE(LanguageController::resolve(s, system), expected);
}

void TestLocalization::controllerFollowsTheStoredLanguage()
{
    QTemporaryDir dir;
    // The file doesn't exist yet, so no language is stored at the start.
    SettingsPreferencesStore store(dir.filePath("p.ini"));
    LocaleNotifier locale(&store);
    // The system's languages are passed in, which keeps the result independent of the machine the
    // test runs on.
    LanguageController controller(&locale, {"en-US"});
    // The system decides while the preference loads.
    QCOMPARE(controller.language(), QStringLiteral("en"));
    // The source texts are English, so in English the text comes back as it stands in the code.
    QCOMPARE(QCoreApplication::translate("ExerciseType", "Repetitions"), QStringLiteral("Repetitions"));
    // The first load has to be over before a language is set, so that the changes below come from
    // setLocale() alone.
    QVERIFY(test::waitUntil([&] { return locale.value().hasData(); }));

    test::await(locale.setLocale("de"));
    QCOMPARE(controller.language(), QStringLiteral("de"));
    // Texts computed in C++ change at once through the installed catalogue.
    QCOMPARE(QCoreApplication::translate("ExerciseType", "Repetitions"), QStringLiteral("Wiederholungen"));
    test::await(locale.setLocale("fr"));
    QCOMPARE(QCoreApplication::translate("LoadUnit", "Band Color"), QStringLiteral("Couleur de bande"));
    // The controller's own object must follow as well, not just the installed catalogue.
    QCOMPARE(controller.localizations().language(), AppLocalizations::Language::Fr);
}

void TestLocalization::pickingRule()
{
    const AppLocalizations de(AppLocalizations::Language::De);
    const AppLocalizations en(AppLocalizations::Language::En);
    const AppLocalizations fr(AppLocalizations::Language::Fr);
    // The texts are handed to pick() in the fixed order German, English, French.
    const QString pDe = "Phasen", pEn = "Phases", pFr = "Phases";
    QCOMPARE(de.pick(pDe, pEn, pFr), QStringLiteral("Phasen"));
    QCOMPARE(en.pick(pDe, pEn, pFr), QStringLiteral("Phases"));
    QCOMPARE(fr.pick(pDe, pEn, pFr), QStringLiteral("Phases"));
    // The same rule through the catalogues.
    QCOMPARE(localizedName(ExerciseType::stopwatch, de), QStringLiteral("Stoppuhr"));
    // Stopwatch has a different text in each language, so each result can belong to one language
    // only. No controller exists here: the language comes from the object passed in.
    QCOMPARE(localizedName(ExerciseType::stopwatch, en), QStringLiteral("Stopwatch"));
    QCOMPARE(localizedName(ExerciseType::stopwatch, fr), QStringLiteral("Chronomètre"));
}

void TestLocalization::catalogueOfUnknownCode()
{
    // Here an unknown code falls back to English, whereas LanguageController::resolve() above
    // falls back to German. The two rules are separate.
    QCOMPARE(AppLocalizations::forLanguageCode("es").language(), AppLocalizations::Language::En);
    QCOMPARE(AppLocalizations::forLanguageCode("de").localeName(), QStringLiteral("de"));
}

void TestLocalization::isSupported_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("supported");
    QTest::newRow("de") << "de" << true;
    QTest::newRow("fr") << "fr" << true;
    QTest::newRow("es") << "es" << false;
    QTest::newRow("iw") << "iw" << false;
}

void TestLocalization::isSupported()
{
    QFETCH(QString, code);
    QFETCH(bool, supported);
    QCOMPARE(AppLocalizations::isSupported(code), supported);
}

// States hold their messages as German or technical text, and translation happens only on showing.
// The rows cover known texts, a known prefix with a detail behind it, failures that are reworded
// and texts that must pass unchanged.
void TestLocalization::shownMessages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message"); // as the state holds it
    QTest::addColumn<QString>("shown");
    const QString noConnection = QStringLiteral("Keine Verbindung zum Server");
    QTest::newRow("German stays exactly") << "de" << noConnection << noConnection;
    QTest::newRow("English") << "en" << noConnection << "No connection to the server";
    QTest::newRow("French") << "fr" << noConnection << "Pas de connexion au serveur";
    QTest::newRow("session expired") << "en"
                                     << "Session abgelaufen, bitte neu einloggen"
                                     << "Session expired, please sign in again";
    // An error's kind ("Exception: ") is the developer's word and is left out.
    QTest::newRow("prefix with an error's text form") << "en"
                                                      << "Unerwarteter Fehler: Exception: boom"
                                                      << "Unexpected error: boom";
    // Three parts are handled separately: the prefix is translated, "TimeoutException: " is
    // dropped, and the detail behind it is translated on its own. The French colon gets its
    // no-break space.
    QTest::newRow("known detail behind an error kind")
        << "fr"
        << "Google-Login fehlgeschlagen: TimeoutException: Kein Callback von FusionAuth innerhalb von 5 Minuten"
        << "Échec de la connexion avec Google\u00a0: Aucune réponse de FusionAuth en 5 minutes";
    QTest::newRow("German keeps its text, not the kind")
        << "de"
        << "Google-Login fehlgeschlagen: Exception: Browser konnte nicht geöffnet werden"
        << "Google-Login fehlgeschlagen: Browser konnte nicht geöffnet werden";
    QTest::newRow("profile error") << "en"
                                   << "Exception: Nicht authentifiziert"
                                   << "Not authenticated";
    QTest::newRow("strict token answer")
        << "de"
        << "Unerwarteter Fehler: Exception: The token response lacks expires_in, access_token or refresh_token"
        << "Unerwarteter Fehler: Der Anmeldeserver hat eine unvollständige Antwort geschickt. Versuch es später noch "
           "einmal.";
    // The HTTP client's failures say what to do; address and system text stay in the log.
    QTest::newRow("refused connection")
        << "en"
        << "Exception: Connection to http://127.0.0.1:5200/api/sync/push failed: Connection refused"
        << "The server cannot be reached. Check your internet connection and try again.";
    // A 503 gets another text than a refused connection, because the server was reached; neither
    // the status nor the address is shown.
    QTest::newRow("server error") << "fr"
                                  << "Exception: HTTP 503 from http://127.0.0.1:5200/api/sync/pull"
                                  << "Le serveur rencontre un problème en ce moment. Réessayez plus tard.";
    // This message is English at its source, so German needs a translation here too; the limit of
    // 100 appears in it again.
    QTest::newRow("store length rule") << "de"
                                       << "Must be at most 100 characters long."
                                       << "Höchstens 100 Zeichen.";
    // A text that isn't known stays as it is, and its colon doesn't make "Invalid login
    // credentials" an error kind to be cut off.
    QTest::newRow("a server's own text") << "fr"
                                         << "Invalid login credentials: try again"
                                         << "Invalid login credentials: try again";
    QTest::newRow("empty") << "en"
                           << ""
                           << "";
}

void TestLocalization::shownMessages()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    SettingsPreferencesStore store(dir.filePath("p.ini"));
    // Stored before the notifier is built, so that the notifier finds it when it loads.
    store.set(QStringLiteral("locale"), language);
    LocaleNotifier locale(&store);
    // With no system languages the controller can't reach "en" or "fr" except through the stored
    // value, so the wait below ends only once that is loaded.
    LanguageController controller(&locale, {});
    QVERIFY(test::waitUntil([&] { return controller.language() == language; }));
    // shownMessage() is given no language and goes by the one in force, so the controller must
    // still be alive here.
    QCOMPARE(shownMessage(message), shown);
}

void TestLocalization::oneTooltipControl()
{
    // Hints look alike everywhere: views use the shared AppToolTip, never Qt's ToolTip directly.
    QStringList offenders;
    QDirIterator it(QStringLiteral(LIFTORA_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Matches both "ToolTip {" and the attached form "ToolTip.text". The word boundary lets
    // "AppToolTip {" pass, because there a letter stands before the T.
    const QRegularExpression direct(QStringLiteral(R"(\bToolTip\s*[{.])"));
    while (it.hasNext()) {
        const QString path = it.next();
        // The shared control itself is the one place where Qt's ToolTip may be used.
        if (path.endsWith(QLatin1String("/AppToolTip.qml")))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (direct.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders << path;
    }
    // All files are gathered first, so one failing run names every place to change.
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(", ")));
}

void TestLocalization::cataloguesAreComplete()
{
    const auto de = readTs(QStringLiteral(LIFTORA_I18N_DIR "/liftora_de.ts"));
    const auto fr = readTs(QStringLiteral(LIFTORA_I18N_DIR "/liftora_fr.ts"));
    QVERIFY(!de.isEmpty());
    QSet<QString> deKeys, frKeys;
    for (const Message &m : de) {
        // Both conditions are needed: a text may be filled in but still marked unfinished, or be
        // empty without the mark.
        QVERIFY2(!m.unfinished && !m.translation.isEmpty(), qPrintable("German: " + key(m)));
        deKeys << key(m);
    }
    for (const Message &m : fr) {
        QVERIFY2(!m.unfinished && !m.translation.isEmpty(), qPrintable("French: " + key(m)));
        frKeys << key(m);
    }
    // Comparing the sets works in both directions, so a message found in only one of the
    // catalogues fails, whichever it is. Order plays no part.
    QCOMPARE(deKeys, frKeys);
}

// The German pattern minds the case: "Sie" is caught, while "sie" for she or they passes.
void TestLocalization::cataloguesKeepOneRegister_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("forbidden"); // a pattern no translation may contain
    // German speaks to the user with du/dein, French with vous/votre.
    QTest::newRow("de: no Sie") << "de"
                                << R"(\b(Sie|Ihnen|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres)\b)";
    // The second half catches the shortened form before a vowel, such as "t'aide", with a straight
    // or a curly apostrophe. The case is ignored, so a word at the start of a sentence counts too.
    QTest::newRow("fr: no tu") << "fr"
                               << R"((?i)\b(tu|toi|te|ton|ta|tes)\b|\bt['’]\p{L})";
    // French sets a no-break space (U+00A0, the same everywhere) before : ; ? ! that end a
    // clause: a missing one, a plain one (a line may break before the sign) or a narrow one.
    QTest::newRow("fr: space before a double sign") << "fr"
                                                    << R"((?<!\x{00a0})[:;?!](?=\s|$))";
}

void TestLocalization::cataloguesKeepOneRegister()
{
    QFETCH(QString, language);
    QFETCH(QString, forbidden);
    // With this option accented letters count as letters for \b. Without it the "â" in "hâte"
    // would be a word boundary, and the "te" after it would be reported.
    const QRegularExpression pattern(forbidden, QRegularExpression::UseUnicodePropertiesOption);
    QVERIFY2(pattern.isValid(), qPrintable(pattern.errorString()));
    const auto messages = readTs(QStringLiteral(LIFTORA_I18N_DIR "/liftora_%1.ts").arg(language));
    // An empty list would have no offenders and pass.
    QVERIFY(!messages.isEmpty());
    QStringList offenders;
    // For the French spacing pattern, "Prêt !" with a plain space is reported, as the character
    // before the sign isn't U+00A0. "12:30" passes, because neither a space nor the end follows
    // the colon.
    for (const Message &m : messages)
        if (pattern.match(m.translation).hasMatch())
            offenders << m.context + ": " + m.translation;
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join("\n")));
}

// Has lupdate collect the source texts afresh and looks each of them up in the catalogue. It works
// in this direction only: a message left in the catalogue that no source uses any more doesn't
// fail here.
void TestLocalization::everySourceTextIsInTheCatalogues()
{
    QTemporaryDir dir;
    const QString scanned = dir.filePath("scan.ts");
    QProcess lupdate;
    // The scan goes into a new file in the temporary directory, so the project's catalogues aren't
    // changed by the test.
    lupdate.start(QStringLiteral(LIFTORA_LUPDATE), {"-silent", "-no-obsolete", "-locations", "none",
                                                    QStringLiteral(LIFTORA_SOURCE_DIR), "-ts", scanned});
    // Also false when lupdate couldn't be started, not just when it takes longer than the two
    // minutes.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);
    QSet<QString> known;
    // The German catalogue is enough here, since cataloguesAreComplete() requires the French one
    // to have the same keys.
    for (const Message &m : readTs(QStringLiteral(LIFTORA_I18N_DIR "/liftora_de.ts")))
        known << key(m);
    QStringList missing;
    // Messages in the fresh scan have no translation yet, so only their keys are compared.
    for (const Message &m : readTs(scanned))
        if (!known.contains(key(m)))
            missing << key(m);
    QVERIFY2(missing.isEmpty(), qPrintable("Not in the catalogues: " + missing.join("; ")));
}

// Nothing here opens a window, so a core application is enough; it has to exist for the installed
// translations to work.
QTEST_GUILESS_MAIN(TestLocalization)
#include "tst_localization.moc"
