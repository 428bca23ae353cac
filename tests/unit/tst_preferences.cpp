// The three preference holders over a real ini-backed preferences store.
#include "core/common/exception.h"
#include "core/l10n/locale_notifier.h"
#include "core/providers/preferences_store.h"
#include "core/providers/workout_settings.h"
#include "core/theme/theme_notifier.h"
#include "test_support.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;

namespace {
// A store whose writes fail, for the failed-write paths.
class FailingWrites : public PreferencesStore {
public:
    // The inner store is borrowed, not owned, so it has to outlive this wrapper.
    explicit FailingWrites(PreferencesStore *inner) : m_inner(inner) {}
    // Reads pass through, so a notifier over this store still finishes loading and only its writes
    // fail.
    std::optional<QString> get(const QString &key) override { return m_inner->get(key); }
    void set(const QString &key, const QString &) override
    {
        // Throws before touching the inner store. The key becomes part of the text, which
        // failedWriteKeepsTheValue compares in full for "theme_mode".
        throw Exception(QStringLiteral("Could not save the preference \"%1\"").arg(key));
    }
    // Goes through set() to fail in the same way; the empty value is ignored there.
    void remove(const QString &key) override { set(key, {}); }

private:
    PreferencesStore *m_inner;
};

// A template because the three notifiers have different value types and share just the
// value().isLoading() shape.
template <typename N>
void waitLoaded(N &notifier)
{
    QVERIFY(test::waitUntil([&] { return !notifier.value().isLoading(); }));
}
} // namespace

// Qt Test runs the private slots as tests. Most build a store on iniPath() and then notifiers on
// that store, so data written by one object can be read back by another through the same file.
class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void defaultsWithNothingStored();
    void unknownStoredTextsFallBack();
    void setLocaleAcceptsOnlyBareSupportedCodes_data();
    void setLocaleAcceptsOnlyBareSupportedCodes();
    void writesSurviveANewStore();
    void failedWriteKeepsTheValue();
    void aFailedWriteDoesNotFailTheNextOnes();
    void setterWhileLoadingStartsFromDefaults();
    void reloadReadsTheStoreAgain();
    void copyWith();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only once init() has made the folder. The fixed name lets several stores, or a raw
    // QSettings, meet in one file within a test.
    QString iniPath() const { return m_dir->filePath("preferences.ini"); }
};

void TestPreferences::init()
{
    // Runs before each test and each data row. Replacing the pointer deletes the previous folder
    // with its files, so nothing stored earlier leaks into the next run.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPreferences::defaultsWithNothingStored()
{
    SettingsPreferencesStore store(iniPath());
    ThemeNotifier theme(&store);
    LocaleNotifier locale(&store);
    WorkoutSettingsNotifier workout(&store);
    // Checked before any wait: a new notifier has to report loading first, not a value.
    QVERIFY(theme.value().isLoading());
    waitLoaded(theme);
    waitLoaded(locale);
    waitLoaded(workout);
    QCOMPARE(*theme.value().value(), ThemeMode::system);
    // With nothing stored the locale is an empty optional, not some default language.
    QCOMPARE(*locale.value().value(), std::optional<QString>());
    QCOMPARE(*workout.value().value(), WorkoutSettings{});
}

void TestPreferences::unknownStoredTextsFallBack()
{
    {
        // Writes the keys by their literal names, past the notifiers. The inner block matters: the
        // QSettings destructor flushes the values to the file before the store opens it.
        QSettings raw(iniPath(), QSettings::IniFormat);
        raw.setValue("theme_mode", "blue");
        raw.setValue("preferred_weight_unit", "stone");
        raw.setValue("preferred_distance_unit", "yards");
        raw.setValue("active_phase_id", "stale-id");
        raw.setValue("locale", "es");
    }
    SettingsPreferencesStore store(iniPath());
    ThemeNotifier theme(&store);
    LocaleNotifier locale(&store);
    WorkoutSettingsNotifier workout(&store);
    waitLoaded(theme);
    waitLoaded(locale);
    waitLoaded(workout);
    QCOMPARE(*theme.value().value(), ThemeMode::system);
    // Reading keeps "es" although setLocale() refuses that same code in the test below, so the
    // check belongs to the setter and not to the load.
    QCOMPARE(*locale.value().value(), std::optional<QString>("es"));
    const WorkoutSettings s = *workout.value().value();
    QCOMPARE(s.weightUnit, WeightUnit::kg);
    QCOMPARE(s.distanceUnit, DistanceUnit::km);
    // The phase id is free text with no list to check it against, so it comes back unchanged while
    // the unknown units fall back to kg and km.
    QCOMPARE(s.activePhaseId, QStringLiteral("stale-id"));
}

void TestPreferences::setLocaleAcceptsOnlyBareSupportedCodes_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::newRow("de") << "de"
                        << "de";
    QTest::newRow("fr") << "fr"
                        << "fr";
    // Region forms, a language outside the supported ones and upper case are all refused rather
    // than shortened or converted: "de-AT" does not become "de".
    QTest::newRow("de-AT") << "de-AT"
                           << "";
    QTest::newRow("de_AT") << "de_AT"
                           << "";
    QTest::newRow("es") << "es"
                        << "";
    QTest::newRow("EN") << "EN"
                        << "";
}

void TestPreferences::setLocaleAcceptsOnlyBareSupportedCodes()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);
    SettingsPreferencesStore store(iniPath());
    LocaleNotifier locale(&store);
    waitLoaded(locale);
    test::await(locale.setLocale(given));
    // Folds "nothing stored" into an empty text, so refused rows can be compared with their empty
    // cell.
    QCOMPARE(store.get("locale").value_or(QString()), stored);
    // The notifier has to agree with the store. The outer value() is the loading state, the next
    // its data, and that data is itself an optional.
    QCOMPARE(locale.value().value()->value_or(QString()), stored);
}

void TestPreferences::writesSurviveANewStore()
{
    {
        // The block destroys the first store and its notifiers, so the values compared below can
        // only come from the file.
        SettingsPreferencesStore store(iniPath());
        ThemeNotifier theme(&store);
        LocaleNotifier locale(&store);
        WorkoutSettingsNotifier workout(&store);
        waitLoaded(workout);
        test::await(theme.setThemeMode(ThemeMode::dark));
        test::await(locale.setLocale("fr"));
        test::await(workout.setWeightUnit(WeightUnit::lbs));
        test::await(workout.setDistanceUnit(DistanceUnit::miles));
        test::await(workout.setActivePhaseId("phase-2"));
        // Each setter changes one field and has to keep what the earlier ones set.
        QCOMPARE(*workout.value().value(), (WorkoutSettings{WeightUnit::lbs, DistanceUnit::miles, "phase-2"}));
    }
    SettingsPreferencesStore store(iniPath());
    ThemeNotifier theme(&store);
    LocaleNotifier locale(&store);
    WorkoutSettingsNotifier workout(&store);
    waitLoaded(theme);
    waitLoaded(locale);
    waitLoaded(workout);
    QCOMPARE(*theme.value().value(), ThemeMode::dark);
    QCOMPARE(*locale.value().value(), std::optional<QString>("fr"));
    QCOMPARE(*workout.value().value(), (WorkoutSettings{WeightUnit::lbs, DistanceUnit::miles, "phase-2"}));
}

void TestPreferences::aFailedWriteDoesNotFailTheNextOnes()
{
    // A folder where the file should be: the file cannot be written until it is gone.
    const QString path = m_dir->filePath(QStringLiteral("prefs.ini"));
    QVERIFY(QDir().mkpath(path));
    SettingsPreferencesStore store(path);
    QVERIFY_THROWS_EXCEPTION(Exception, store.set(prefkeys::themeMode, QStringLiteral("dark")));
    QVERIFY(!store.get(prefkeys::themeMode)); // what could not be saved is not pretended either
    QVERIFY(QDir(path).removeRecursively());

    // The same store object must work again once the folder is gone; the earlier failure may not
    // stick to it.
    store.set(prefkeys::locale, QStringLiteral("fr"));
    store.remove(prefkeys::locale);
    store.set(prefkeys::themeMode, QStringLiteral("light"));
    // A second store reads the file itself, which shows that both the removal and the last write
    // reached the disk.
    SettingsPreferencesStore again(path);
    QCOMPARE(again.get(prefkeys::themeMode), std::optional<QString>(QStringLiteral("light")));
    QVERIFY(!again.get(prefkeys::locale));
}

void TestPreferences::failedWriteKeepsTheValue()
{
    SettingsPreferencesStore inner(iniPath());
    FailingWrites store(&inner);
    ThemeNotifier theme(&store);
    WorkoutSettingsNotifier workout(&store);
    waitLoaded(theme);
    waitLoaded(workout);
    const QString error = test::awaitError(theme.setThemeMode(ThemeMode::dark));
    QCOMPARE(error, QStringLiteral("Exception: Could not save the preference \"theme_mode\""));
    // Nothing is stored, so after the refused write the notifier still shows the default and not
    // the dark mode that was asked for.
    QCOMPARE(*theme.value().value(), ThemeMode::system);
    QVERIFY(!test::awaitError(workout.setWeightUnit(WeightUnit::lbs)).isEmpty());
    QCOMPARE(workout.value().value()->weightUnit, WeightUnit::kg);
}

void TestPreferences::setterWhileLoadingStartsFromDefaults()
{
    {
        QSettings raw(iniPath(), QSettings::IniFormat);
        // Feet differs from the default km, so the test can tell a loaded value from a default
        // one.
        raw.setValue("preferred_distance_unit", "feet");
    }
    SettingsPreferencesStore store(iniPath());
    WorkoutSettingsNotifier workout(&store);
    QVERIFY(workout.value().isLoading());
    test::await(workout.setWeightUnit(WeightUnit::lbs));
    // Published at once from the defaults; the stored distance returns with the load.
    QVERIFY(workout.value().hasData());
    QCOMPARE(workout.value().value()->distanceUnit, DistanceUnit::km);
    QVERIFY(test::waitUntil([&] { return workout.value().value()->distanceUnit == DistanceUnit::feet; }));
    // The late load brings in the stored distance but may not undo the weight unit chosen in the
    // meantime.
    QCOMPARE(workout.value().value()->weightUnit, WeightUnit::lbs);
}

void TestPreferences::reloadReadsTheStoreAgain()
{
    SettingsPreferencesStore store(iniPath());
    WorkoutSettingsNotifier workout(&store);
    waitLoaded(workout);
    test::await(workout.setWeightUnit(WeightUnit::lbs));
    test::await(workout.setActivePhaseId("p-1"));
    // Removing the key behind the notifier's back leaves its value alone; only the reload picks
    // the change up.
    store.remove("active_phase_id"); // as sign-out does
    workout.reload();
    QVERIFY(workout.value().isLoading());
    waitLoaded(workout);
    // The pounds survive because they were stored, while the removed phase id falls back to empty.
    QCOMPARE(*workout.value().value(), (WorkoutSettings{WeightUnit::lbs, DistanceUnit::km, QString()}));
}

void TestPreferences::copyWith()
{
    const WorkoutSettings base{WeightUnit::lbs, DistanceUnit::feet, "p"};
    QCOMPARE(base.copyWith(), base);
    QCOMPARE(base.copyWith(WeightUnit::kg), (WorkoutSettings{WeightUnit::kg, DistanceUnit::feet, "p"}));
    // An empty {} keeps a field, but QString() counts as a given value and clears the phase id:
    // lbs, feet, "p" becomes lbs, km and no phase.
    QCOMPARE(base.copyWith({}, DistanceUnit::km, QString()),
             (WorkoutSettings{WeightUnit::lbs, DistanceUnit::km, QString()}));
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
