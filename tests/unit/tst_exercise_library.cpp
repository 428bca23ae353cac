/*
 * Tests the exercise catalogue at four levels: the content of the shipped library, the refusal of
 * damaged JSON, search and name matching on the shipped data, and the asynchronous provider that
 * loads it. The shipped library is read once before the first test and shared read-only by the
 * content, search and matching tests. The parser tests build small documents in memory instead,
 * and the provider tests create their own provider, so its status starts fresh. The table-driven
 * tests take their rows from the slot of the same name ending in _data, and the test body runs
 * once per row.
 */
#include "catalogue/library/exercise_library.h"
#include "catalogue/library/exercise_library_provider.h"
#include "catalogue/library/library_name_matcher.h"
#include "core/common/exception.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;
using namespace liftora::library;

namespace {

// Fixed languages for tests that need one particular language. The search test holds a language
// code in its rows and goes through languageOf instead.
const AppLocalizations kDe(AppLocalizations::Language::De);
const AppLocalizations kEn(AppLocalizations::Language::En);
const AppLocalizations kFr(AppLocalizations::Language::Fr);

AppLocalizations languageOf(const QString &code)
{
    return AppLocalizations::forLanguageCode(code);
}

// Keeps the order of the search result, because the search test reads the first id as the best
// hit.
QStringList idsOf(const QList<const LibraryExercise *> &entries)
{
    QStringList ids;
    for (const LibraryExercise *entry : entries)
        ids << entry->id;
    return ids;
}

// A library of one entry, with one field replaced by the test.
QByteArray oneEntry(const QByteArray &field, const QByteArray &value)
{
    // The delimiter j is needed because the alias "Squat (Barbell)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string early.
    QByteArray entry = R"j({"id": "squat", "name": {"de": "Kniebeuge", "en": "Squat", "fr": "Squat"},
        "aliases": ["Squat (Barbell)"], "primary": ["legs"], "secondary": [], "equipment": ["bar"],
        "type": "reps", "unit": "weight",
        "howTo": {"de": "Geh tief.", "en": "Go deep.", "fr": "Descendez."}})j";
    // An empty field name leaves the entry as it is, which gives the valid document that the
    // damaged ones are measured against.
    if (!field.isEmpty()) {
        // Matches the key with its whole value, which may be an object, an array or a string. None
        // of the three forms can be nested, so a field added to the template must hold a flat
        // value or the match would end at the first closing bracket.
        const QRegularExpression pattern(
            QStringLiteral(R"re("%1": (\{[^}]*\}|\[[^\]]*\]|"[^"]*"))re").arg(QString::fromLatin1(field)));
        // The value goes in as raw JSON, so a string must bring its own quotes: field "unit" with
        // value "kg" in quotes turns "unit": "weight" into "unit": "kg". A field name that is not
        // in the template changes nothing, and the document then stays valid.
        entry = QString::fromUtf8(entry)
                    .replace(pattern,
                             QStringLiteral("\"%1\": %2").arg(QString::fromLatin1(field), QString::fromUtf8(value)))
                    .toUtf8();
    }
    // The terms are added after the replacement, so changing "id", "name" or "equipment" touches
    // the entry only and not the keys of the same name out here. The lists define just "legs" and
    // "bar", which makes other muscle or equipment ids in an entry unknown.
    return R"({"muscles": [{"id": "legs", "name": {"de": "Beine", "en": "Legs", "fr": "Jambes"}}],
               "equipment": [{"id": "bar", "name": {"de": "Stange", "en": "Bar", "fr": "Barre"}}],
               "exercises": [)"
           + entry + "]}";
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, with initTestCase before the
// others. Slots ending in _data only supply rows and are not run as tests themselves.
class TestExerciseLibrary : public QObject {
    Q_OBJECT

    std::shared_ptr<const ExerciseLibrary> m_library;

private Q_SLOTS:
    void initTestCase() { m_library = ExerciseLibrary::readFile(ExerciseLibrary::resourcePath()); }

    // What every entry of the shipped library must hold; reading it already refuses entries
    // without all three names and how-tos, a primary muscle, a known type and unit, or with an
    // unknown muscle, unknown equipment or a repeated id.
    void shippedEntriesAreComplete()
    {
        // Lower-case words and digits joined by single underscores: "barbell_back_squat" passes,
        // while "Squat", "_squat" and "pull__up" do not.
        const QRegularExpression stableId(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)*$"));
        // A mark counts only before white space or at the end of the text, so the point in "2.5
        // kg" is not taken for a sentence end. "Go deep. Stand up." counts as two. An abbreviation
        // followed by a blank would count as well.
        const QRegularExpression sentenceEnd(QStringLiteral("[.!?](\\s|$)"));
        for (const LibraryExercise &entry : m_library->exercises()) {
            QVERIFY2(stableId.match(entry.id).hasMatch(), qPrintable(entry.id));
            for (const QString *howTo : {&entry.howTo.de, &entry.howTo.en, &entry.howTo.fr}) {
                const qsizetype sentences = howTo->count(sentenceEnd);
                QVERIFY2(sentences >= 2 && sentences <= 4, qPrintable(entry.id + QLatin1String(": ") + *howTo));
            }
            // French puts a no-break space before these marks.
            QVERIFY2(!entry.howTo.fr.contains(QRegularExpression(QStringLiteral(" [;:!?]"))), qPrintable(entry.id));
            // A muscle is listed as primary or as secondary, but not as both.
            for (const QString &muscle : entry.secondaryMuscles)
                QVERIFY2(!entry.primaryMuscles.contains(muscle), qPrintable(entry.id));
            QVERIFY2(!entry.equipment.isEmpty(), qPrintable(entry.id));
        }
    }

    // No name or alias, in any language, belongs to two entries as the import compares names
    // (folded, blanks and word order ignored).
    void noNameBelongsToTwoEntries()
    {
        // Two keys per name catch different collisions. The compact key makes "Pull Up" equal to
        // "Pullup", and the sorted words make "Bench Press" equal to "Press Bench"; neither key
        // alone finds both.
        QHash<QString, QString> ownerByCompact;
        QHash<QString, QString> ownerByWords;
        for (const LibraryExercise &entry : m_library->exercises()) {
            QStringList names{entry.name.de, entry.name.en, entry.name.fr};
            names << entry.aliases;
            for (const QString &name : std::as_const(names)) {
                QStringList words = foldedWords(name);
                // Has to be built before the sort below, since this key keeps the words in their
                // written order.
                const QString compact = words.join(QString());
                std::sort(words.begin(), words.end());
                for (auto [owners, key] :
                     {std::pair{&ownerByCompact, compact}, std::pair{&ownerByWords, words.join(u' ')}}) {
                    // A key not seen before falls back to the current entry, so its first use
                    // passes. The same holds for a name repeated within one entry, such as an
                    // English and a French name that are equal. Only a key already stored by a
                    // different entry fails.
                    const QString owner = owners->value(key, entry.id);
                    QVERIFY2(owner == entry.id,
                             qPrintable(QStringLiteral("\"%1\" of %2 and %3").arg(name, entry.id, owner)));
                    owners->insert(key, entry.id);
                }
            }
        }
    }

    void termsHaveAllLanguages()
    {
        // A lower bound, so muscles can be added without changing the test.
        QVERIFY(m_library->muscles().size() >= 12);
        for (const QList<LibraryTerm> *terms : {&m_library->muscles(), &m_library->equipment()})
            for (const LibraryTerm &term : *terms)
                QVERIFY2(!term.name.de.isEmpty() && !term.name.en.isEmpty() && !term.name.fr.isEmpty(),
                         qPrintable(term.id));
        // Spot checks that a lookup by id returns the text of the requested language, once for
        // each kind of term.
        QCOMPARE(m_library->muscleName(QStringLiteral("quadriceps"), kDe), QStringLiteral("Oberschenkel vorne"));
        QCOMPARE(m_library->equipmentName(QStringLiteral("cable"), kFr), QStringLiteral("Poulie"));
    }

    void refusesDamagedDocuments_data()
    {
        // The column type must match what the rows stream in exactly. A bare string literal would
        // arrive as a QString, hence the explicit QByteArray in the rows that do not use oneEntry.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"exercises\": [") << QStringLiteral("not valid JSON");
        QTest::newRow("no French name") << oneEntry("name", R"({"de": "Kniebeuge", "en": "Squat"})")
                                        << QStringLiteral("squat lacks a German, English or French text");
        QTest::newRow("no how-to") << oneEntry("howTo", "{}") << QStringLiteral("squat lacks");
        QTest::newRow("no primary muscle")
            << oneEntry("primary", "[]") << QStringLiteral("squat has no primary muscle");
        QTest::newRow("unknown muscle") << oneEntry("secondary", R"(["neck"])")
                                        << QStringLiteral("unknown term \"neck\"");
        QTest::newRow("unknown equipment")
            << oneEntry("equipment", R"(["rope"])") << QStringLiteral("unknown term \"rope\"");
        QTest::newRow("unknown type") << oneEntry("type", R"("laps")") << QStringLiteral("unknown code \"laps\"");
        QTest::newRow("unknown unit") << oneEntry("unit", R"("kg")") << QStringLiteral("unknown code \"kg\"");
        QTest::newRow("no id") << oneEntry("id", R"("")") << QStringLiteral("empty or repeated id");
        // Written out in full because oneEntry always holds an entry. The muscle and equipment
        // lists are filled, so the empty exercise list is the only thing left to refuse.
        QTest::newRow("no exercises") << QByteArray(
            R"({"muscles": [{"id": "a", "name": {"de": "a", "en": "a", "fr": "a"}}],
            "equipment": [{"id": "b", "name": {"de": "b", "en": "b", "fr": "b"}}], "exercises": []})")
                                      << QStringLiteral("holds no exercises");
    }

    void refusesDamagedDocuments()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // Proves that the unchanged template is accepted. Without this, a mistake in the template
        // could make rows fail to parse for a reason other than the field they replace.
        QVERIFY(ExerciseLibrary::parse(oneEntry({}, {})));
        try {
            ExerciseLibrary::parse(json);
            // Reached only if parse did not throw; QFAIL records the failure and leaves the
            // function.
            QFAIL("a damaged document was read");
        } catch (const Exception &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    void search_data()
    {
        // An empty "first" means that no particular hit is expected, and "absent" lists ids that
        // must not be found. The texts are plain literals, which Qt Test converts from UTF-8 to
        // QString, so the accented rows arrive intact.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("German name") << "de"
                                     << "Kniebeuge"
                                     << "barbell_back_squat" << QStringList{};
        QTest::newRow("lower case, no umlaut") << "de"
                                               << "bankdrucken"
                                               << "barbell_bench_press" << QStringList{};
        QTest::newRow("umlaut") << "de"
                                << "Bankdrücken"
                                << "barbell_bench_press" << QStringList{};
        QTest::newRow("French with accents") << "fr"
                                             << "développé couché"
                                             << "barbell_bench_press" << QStringList{};
        QTest::newRow("French without accents") << "fr"
                                                << "DEVELOPPE COUCHE"
                                                << "barbell_bench_press" << QStringList{};
        QTest::newRow("alias in a German window") << "de"
                                                  << "Bench Press (Barbell)"
                                                  << "barbell_bench_press" << QStringList{};
        QTest::newRow("blanks and hyphens") << "en"
                                            << "pullup"
                                            << "pull_up" << QStringList{};
        // Several entries fit "curl" equally well, and the order among them has to be predictable.
        QTest::newRow("ties by name") << "en"
                                      << "curl"
                                      << "band_curl" << QStringList{};
        QTest::newRow("name beginning first") << "de"
                                              << "Klimmzug"
                                              << "pull_up" << QStringList{};
        // The word "cable" must narrow the result: the cable variant comes first and the dumbbell
        // variant, which shares "hammer curl", is left out.
        QTest::newRow("equipment word as a filter") << "en"
                                                    << "hammer curl cable"
                                                    << "cable_hammer_curl" << QStringList{"dumbbell_hammer_curl"};
        // Names are searched in the window's language only, so the German name must not lead to
        // the squat in English. Other hits would be tolerated here.
        QTest::newRow("other language's name not searched") << "en"
                                                            << "Kniebeuge"
                                                            << "" << QStringList{"barbell_back_squat"};
        QTest::newRow("nothing") << "en"
                                 << "xyzzy"
                                 << "" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QStringList, absent);
        // The two empty fields are the muscle and equipment filters, which then let everything
        // through.
        const QStringList ids = idsOf(m_library->search({text, {}, {}}, languageOf(language)));
        // With no expected hit, the result must be empty unless the row names absent ids. "xyzzy"
        // therefore has to find nothing, while the English "Kniebeuge" row is judged by the loop
        // below alone.
        if (first.isEmpty())
            QVERIFY2(ids.isEmpty() || !absent.isEmpty(), qPrintable(ids.join(u',')));
        else
            QCOMPARE(ids.value(0), first);
        for (const QString &id : std::as_const(absent))
            QVERIFY2(!ids.contains(id), qPrintable(id));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("muscle");
        QTest::addColumn<QString>("equipment");
        QTest::addColumn<QString>("expected");
        // An empty text, muscle or equipment leaves that criterion out. The expected id is one
        // entry that must be among the hits, not the whole result.
        QTest::newRow("muscle") << ""
                                << "hamstrings"
                                << ""
                                << "machine_lying_leg_curl";
        QTest::newRow("equipment") << ""
                                   << ""
                                   << "kettlebell"
                                   << "kettlebell_swing";
        QTest::newRow("both") << ""
                              << "hamstrings"
                              << "machine"
                              << "machine_seated_leg_curl";
        QTest::newRow("with text") << "press"
                                   << "chest"
                                   << "dumbbell"
                                   << "dumbbell_bench_press";
    }

    void filters()
    {
        QFETCH(QString, text);
        QFETCH(QString, muscle);
        QFETCH(QString, equipment);
        QFETCH(QString, expected);
        const auto found = m_library->search({text, muscle, equipment}, kEn);
        QVERIFY(idsOf(found).contains(expected));
        // Counts the fitting entries independently of search, adding 1 for each entry that passes
        // both filters. Only primary muscles count, so an entry with hamstrings as a secondary
        // muscle is not expected.
        qsizetype fitting = 0;
        for (const LibraryExercise &entry : m_library->exercises())
            fitting += (muscle.isEmpty() || entry.primaryMuscles.contains(muscle))
                       && (equipment.isEmpty() || entry.equipment.contains(equipment));
        for (const LibraryExercise *entry : found) {
            QVERIFY(muscle.isEmpty() || entry->primaryMuscles.contains(muscle));
            QVERIFY(equipment.isEmpty() || entry->equipment.contains(equipment));
        }
        // Without text, the filters alone decide, so an equal count shows that no fitting entry
        // was dropped. With text, the result may be smaller than the count, as "press" removes
        // chest exercises with dumbbells that are not presses.
        if (text.isEmpty())
            QCOMPARE(found.size(), fitting);
    }

    void emptySearchListsAll() { QCOMPARE(m_library->search({}, kFr).size(), m_library->exercises().size()); }

    // Names as Strong, Hevy and FitNotes write them, and what they mean.
    void matchesTrackerNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        // Strong and Hevy: the name with the equipment in parentheses.
        QTest::newRow("Strong bench") << "Bench Press (Barbell)"
                                      << "barbell_bench_press";
        QTest::newRow("Strong squat") << "Squat (Barbell)"
                                      << "barbell_back_squat";
        QTest::newRow("Strong deadlift") << "Deadlift (Barbell)"
                                         << "barbell_deadlift";
        QTest::newRow("Strong pulldown") << "Lat Pulldown (Cable)"
                                         << "cable_lat_pulldown";
        QTest::newRow("Strong curl") << "Bicep Curl (Dumbbell)"
                                     << "dumbbell_curl";
        QTest::newRow("Strong seated row") << "Seated Row (Cable)"
                                           << "cable_seated_row";
        QTest::newRow("Strong pushdown") << "Triceps Pushdown (Cable)"
                                         << "cable_triceps_pushdown";
        QTest::newRow("Strong assisted") << "Pull Up (Assisted)"
                                         << "machine_assisted_pull_up";
        QTest::newRow("Strong leg press") << "Leg Press"
                                          << "machine_leg_press";
        QTest::newRow("Strong overhead") << "Overhead Press (Barbell)"
                                         << "barbell_overhead_press";
        QTest::newRow("Hevy incline") << "Incline Bench Press (Dumbbell)"
                                      << "dumbbell_incline_bench_press";
        // The expected id need not repeat the equipment in the name: this machine pulldown belongs
        // to the cable entry, and the kettlebell goblet squat below to the dumbbell entry.
        QTest::newRow("Hevy pulldown machine") << "Lat Pulldown (Machine)"
                                               << "cable_lat_pulldown";
        QTest::newRow("Hevy leg extension") << "Leg Extension (Machine)"
                                            << "machine_leg_extension";
        QTest::newRow("Hevy goblet") << "Goblet Squat (Kettlebell)"
                                     << "dumbbell_goblet_squat";
        QTest::newRow("Hevy smith squat") << "Squat (Smith Machine)"
                                          << "smith_machine_squat";
        QTest::newRow("Hevy skull crusher") << "Skullcrusher (Barbell)"
                                            << "ez_bar_skull_crusher";
        QTest::newRow("Hevy rowing") << "Rowing Machine"
                                     << "rowing_machine";
        QTest::newRow("Hevy plank") << "Plank"
                                    << "plank";
        // FitNotes: the equipment as the first word.
        QTest::newRow("FitNotes bench") << "Flat Barbell Bench Press"
                                        << "barbell_bench_press";
        QTest::newRow("FitNotes squat") << "Barbell Squat"
                                        << "barbell_back_squat";
        QTest::newRow("FitNotes row") << "Seated Cable Row"
                                      << "cable_seated_row";
        QTest::newRow("FitNotes hammer") << "Dumbbell Hammer Curl"
                                         << "dumbbell_hammer_curl";
        QTest::newRow("FitNotes chin-up") << "Chin Up"
                                          << "chin_up";
        QTest::newRow("FitNotes deadlift") << "Deadlift"
                                           << "barbell_deadlift";
        // Case, blanks, punctuation, accents, word order and languages.
        QTest::newRow("case and blanks") << "  bench press (BARBELL) "
                                         << "barbell_bench_press";
        QTest::newRow("hyphen") << "Push-ups"
                                << "push_up";
        QTest::newRow("word order") << "Press Bench Barbell"
                                    << "barbell_bench_press";
        QTest::newRow("German") << "Bankdrücken"
                                << "barbell_bench_press";
        QTest::newRow("German without umlaut") << "Bankdrucken"
                                               << "barbell_bench_press";
        QTest::newRow("French") << "Développé couché"
                                << "barbell_bench_press";
        QTest::newRow("French without accents") << "developpe couche"
                                                << "barbell_bench_press";
        // A suffix the entry does not list: left out, and it has to fit the entry's equipment.
        QTest::newRow("unlisted suffix") << "Face Pull (Band)"
                                         << "band_face_pull";
        QTest::newRow("bodyweight suffix") << "Hanging Leg Raise (Bodyweight)"
                                           << "hanging_leg_raise";
        // An empty id means no match. A suffix that contradicts the equipment, or one that leaves
        // the choice open as in the next row, must give no result rather than a near guess.
        QTest::newRow("suffix of other equipment") << "Hack Squat (Barbell)"
                                                   << "";
        QTest::newRow("several fit") << "Bench Press (Kettlebell)"
                                     << "";
        QTest::newRow("unknown") << "Zottman Curl"
                                 << "";
        QTest::newRow("only punctuation") << " () - "
                                          << "";
    }

    void matchesTrackerNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        // Static, so the matcher is built on the first row and reused for the others. That is
        // sound because m_library is set before any row runs and is not replaced afterwards.
        static const LibraryNameMatcher matcher(m_library);
        QCOMPARE(matcher.match(name), id);
    }

    void readsOnAWorkerOnce()
    {
        ExerciseLibraryProvider provider;
        // The spy has to exist before the first request, or it would miss the change to Loading.
        QSignalSpy status(&provider, &ExerciseLibraryProvider::statusChanged);
        QCOMPARE(provider.status(), ExerciseLibraryProvider::Status::Idle);
        QVERIFY(!provider.loaded());
        // Both requests are made before either is awaited, so the second one arrives while the
        // first is still loading. They must end up with the same library object, which the pointer
        // comparison below checks.
        auto first = provider.library();
        auto second = provider.library();
        QCOMPARE(provider.status(), ExerciseLibraryProvider::Status::Loading);
        const auto library = test::await(std::move(first));
        QCOMPARE(test::await(std::move(second)), library);
        QCOMPARE(provider.status(), ExerciseLibraryProvider::Status::Ready);
        QCOMPARE(provider.loaded(), library);
        QCOMPARE(test::await(provider.nameMatcher())->match(QStringLiteral("Kniebeuge")),
                 QStringLiteral("barbell_back_squat"));
        // The two changes are to Loading and to Ready. A third would mean that the second request
        // or the matcher had started another load.
        QCOMPARE(status.count(), 2);
    }

    void damagedFileLeavesItFailed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QFile shipped(ExerciseLibrary::resourcePath());
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The first 1000 bytes of the real file, so the JSON begins correctly and then breaks off.
        QTest::newRow("truncated") << shipped.read(1000);
        // The length is given because the data starts with a zero byte; without it the literal
        // would be read as an empty string.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4);
    }

    void damagedFileLeavesItFailed()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("library.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk before the provider opens the same path.
        file.close();
        ExerciseLibraryProvider provider(path);
        QSignalSpy failed(&provider, &ExerciseLibraryProvider::failed);
        // Wraps the request in a task without a result for awaitError. The lambda is a coroutine
        // that uses its capture after it starts, so it must stay a named local that outlives the
        // task; calling a temporary lambda would leave the capture dangling.
        auto wait = [&]() -> QCoro::Task<void> { co_await provider.library(); };
        // Whoever awaits the library gets this general message, while the technical cause travels
        // in the first argument of the failed signal, checked below.
        QCOMPARE(test::awaitError(wait()), QStringLiteral("Exception: The exercise library could not be read."));
        QCOMPARE(provider.status(), ExerciseLibraryProvider::Status::Failed);
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.first().first().toString().contains(QLatin1String("not valid JSON")));
        // Asking again neither reads again nor crashes.
        QVERIFY(!test::awaitError(wait()).isEmpty());
        // Still one signal after the second request: the stored failure is thrown again, but it is
        // not announced again.
        QCOMPARE(failed.count(), 1);
    }

    void missingFileLeavesItFailed()
    {
        // The prefix ":/" names a Qt resource, and none exists under this path.
        ExerciseLibraryProvider provider(QStringLiteral(":/library/none.json"));
        QSignalSpy failed(&provider, &ExerciseLibraryProvider::failed);
        // Asks for the matcher instead of the library, to show that a failed load also reaches
        // those who wait for something built from it.
        auto wait = [&]() -> QCoro::Task<void> { co_await provider.nameMatcher(); };
        QVERIFY(!test::awaitError(wait()).isEmpty());
        QVERIFY(failed.first().first().toString().contains(QLatin1String("cannot be opened")));
    }
};

// Sets up a QCoreApplication, which gives the provider tests an event loop without needing a
// display. The include after it is required because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestExerciseLibrary)
#include "tst_exercise_library.moc"
