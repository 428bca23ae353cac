// The Debian package as a user gets it, made from this build tree with CPack (the shipped build
// is packed by scripts/package the same way): the desktop entry and the AppStream metadata pass
// their validators, lintian reports no error and explains every warning in docs/packaging.md,
// the package holds exactly the expected files and dependencies, and its binary, unpacked
// without installing, starts and answers on its bridge.
#include "app_under_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora::e2e;

namespace {

// The defaults describe a process that never ran to its end. Callers check finished together with
// exitCode, because the exit code means something only once the process has ended.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QString output; // stdout and stderr, in order
};

// Blocks until the program ends or timeoutMs passes (five minutes by default). A program that
// cannot start or runs too long leaves finished false. QProcess can still report a normal exit
// with code 0 then, so exitCode alone proves nothing.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 300000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(timeoutMs);
    // A crash has no usable exit code, so it becomes -1 and fails every check for 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// Searches PATH and gives an empty string when the program is not found, which callers use to skip
// or to record a failure.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// QSKIP returns from the enclosing function, so this belongs directly in a test function. The name
// and package must be string literals, since they are joined at compile time.
#define SKIP_WITHOUT(path, name, package) \
    if ((path).isEmpty()) \
    QSKIP(name " is not installed (Debian package " package "; scripts/install-deps installs it)")

// Ends with a slash, so file names are appended directly.
const QString kGenerated = QStringLiteral(LIFTORA_BUILD_DIR "/packaging/");

} // namespace

// Qt Test calls initTestCase first and then the other slots in the order declared here. The tests
// that need the package share the one built there.
class TestPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void desktopEntryIsValid();
    void metainfoIsValid();
    void packageHoldsTheExpectedFiles();
    void packageNamesItsDependencies();
    void lintianFindsNoErrorAndEveryWarningIsExplained();
    void packagedAppStartsFromTheUnpackedTree();

private:
    // Made once, in initTestCase; empty when CPack failed or is missing.
    QTemporaryDir m_dir;
    QString m_deb;
    // Says why m_deb is empty. REQUIRE_PACKAGE searches this text for the word "missing" to choose
    // a skip over a failure, so rewording the message in initTestCase changes the outcome.
    QString m_cpackFailure;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString cpack = tool("cpack");
    // Returns without failing: a failure in initTestCase would stop every test, including the two
    // validator tests that need no package.
    if (cpack.isEmpty() || tool("dpkg-deb").isEmpty() || tool("dpkg-shlibdeps").isEmpty()) {
        m_cpackFailure = QStringLiteral("cpack, dpkg-deb or dpkg-shlibdeps is missing (cmake, dpkg, dpkg-dev)");
        return;
    }
    // -B sends the package to the temporary folder, so the search below cannot pick up one left in
    // the build tree by an earlier run.
    const Run packed = run(cpack, {QStringLiteral("--config"), QStringLiteral(LIFTORA_BUILD_DIR "/CPackConfig.cmake"),
                                   QStringLiteral("-B"), m_dir.path()});
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    if (!packed.finished || packed.exitCode != 0 || debs.size() != 1) {
        m_cpackFailure = QStringLiteral("CPack failed:\n") + packed.output;
        return;
    }
    m_deb = QDir(m_dir.path()).filePath(debs.first());
    // Checks only the start of the file name, "package_version_"; the architecture that follows is
    // left open.
    QVERIFY2(debs.first().startsWith(QStringLiteral(LIFTORA_EXPECTED_PACKAGE "_" LIFTORA_EXPECTED_VERSION "_")),
             qPrintable(debs.first()));
}

// Goes first in each test that reads m_deb. Both QSKIP and QFAIL return from the test, so the code
// after it can rely on a package and on dpkg-deb having been found.
#define REQUIRE_PACKAGE() \
    if (m_deb.isEmpty()) { \
        if (m_cpackFailure.contains(QLatin1String("missing"))) \
            QSKIP(qPrintable(m_cpackFailure)); \
        QFAIL(qPrintable(m_cpackFailure)); \
    }

void TestPackage::desktopEntryIsValid()
{
    const QString validator = tool("desktop-file-validate");
    SKIP_WITHOUT(validator, "desktop-file-validate", "desktop-file-utils");
    const Run result = run(validator, {kGenerated + QStringLiteral(LIFTORA_EXPECTED_APP_ID ".desktop")});
    // The output must be empty too, so a remark printed with exit code 0 also fails the test.
    QVERIFY2(result.finished && result.exitCode == 0 && result.output.trimmed().isEmpty(), qPrintable(result.output));
}

void TestPackage::metainfoIsValid()
{
    const QString appstream = tool("appstreamcli");
    SKIP_WITHOUT(appstream, "appstreamcli", "appstream");
    // With --no-net the links in the metadata are not fetched, so the result does not depend on a
    // connection.
    const Run result = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                       kGenerated + QStringLiteral(LIFTORA_EXPECTED_APP_ID ".metainfo.xml")});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.output));
}

void TestPackage::packageHoldsTheExpectedFiles()
{
    REQUIRE_PACKAGE();
    const QString id = QStringLiteral(LIFTORA_EXPECTED_APP_ID);
    QStringList expected{
        QStringLiteral("usr/bin/liftora"),
        QStringLiteral("usr/share/applications/") + id + QStringLiteral(".desktop"),
        QStringLiteral("usr/share/metainfo/") + id + QStringLiteral(".metainfo.xml"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + id + QStringLiteral(".svg"),
        QStringLiteral("usr/share/doc/" LIFTORA_EXPECTED_PACKAGE "/copyright"),
        QStringLiteral("usr/share/doc/" LIFTORA_EXPECTED_PACKAGE "/changelog.gz"),
        QStringLiteral("usr/share/man/man1/liftora.1.gz"),
    };
    if (LIFTORA_PACKAGE_HAS_MCP)
        expected << QStringLiteral("usr/bin/liftora-mcp") << QStringLiteral("usr/share/man/man1/liftora-mcp.1.gz");
    // The sizes are one string separated by single spaces. An entry "48" fills %1 twice and gives
    // the folder "48x48".
    for (const QString &size : QStringLiteral(LIFTORA_EXPECTED_ICON_SIZES).split(QLatin1Char(' ')))
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size, id);
    // QCOMPARE compares lists position by position, so both this list and the one read from the
    // package are sorted.
    expected.sort();

    const Run listing = run(tool("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
    QVERIFY2(listing.finished && listing.exitCode == 0, qPrintable(listing.output));
    QStringList files;
    for (const QString &line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The path is the last column: a line ending in " ./usr/bin/liftora" gives
        // "./usr/bin/liftora", and then "usr/bin/liftora" once the prefix is cut. This relies on
        // paths without spaces.
        QString path = line.section(QLatin1Char(' '), -1);
        if (path.endsWith(QLatin1Char('/')))
            continue; // folders
        if (path.startsWith(QLatin1String("./")))
            path = path.mid(2);
        files << path;
    }
    files.sort();
    // An extra file fails as surely as a missing one, so a newly installed file must be added to
    // the expected list.
    QCOMPARE(files, expected);
}

void TestPackage::packageNamesItsDependencies()
{
    REQUIRE_PACKAGE();
    const auto field = [&](const char *name) {
        return run(tool("dpkg-deb"), {QStringLiteral("--field"), m_deb, QString::fromLatin1(name)}).output.trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral(LIFTORA_EXPECTED_PACKAGE));
    QCOMPARE(field("Version"), QStringLiteral(LIFTORA_EXPECTED_VERSION));
    QCOMPARE(field("Maintainer"), QStringLiteral(LIFTORA_EXPECTED_MAINTAINER));
    const QString depends = field("Depends");
    // From dpkg-shlibdeps (linked libraries) and from the list of what is loaded at run time.
    for (const char *package : {"libqt6core6", "libqt6quick6", "libqt6keychain1", "libsqlite3-0",
                                "qml6-module-qtquick-controls", "qml6-module-qtquick-dialogs", "qt6-qpa-plugins"})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(package + QStringLiteral(" not in ") + depends));
}

void TestPackage::lintianFindsNoErrorAndEveryWarningIsExplained()
{
    REQUIRE_PACKAGE();
    const QString lintian = tool("lintian");
    SKIP_WITHOUT(lintian, "lintian", "lintian");
    // Warnings leave the exit code at 0 and are judged below. A display limit of 0 lifts the cap
    // on repeated tags, so the output is complete.
    const Run result = run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error"),
                                     QStringLiteral("--tag-display-limit"), QStringLiteral("0"), m_deb});
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.output));

    QFile notes(QStringLiteral(LIFTORA_SOURCE_DIR "/docs/packaging.md"));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    const QString explained = QString::fromUtf8(notes.readAll());
    // From "W: liftora: no-manual-page usr/bin/x" this captures "no-manual-page". MultilineOption
    // lets ^ match at each line, not just at the start of the output.
    static const QRegularExpression warning(QStringLiteral("^W: [^:]+: ([a-z0-9-]+)"),
                                            QRegularExpression::MultilineOption);
    QStringList unexplained;
    for (auto it = warning.globalMatch(result.output); it.hasNext();) {
        const QString tag = it.next().captured(1);
        // The backquotes make the whole tag match: a note on `no-manual-page-extra` does not
        // explain `no-manual-page`.
        if (!explained.contains(QLatin1Char('`') + tag + QLatin1Char('`')))
            unexplained << tag;
    }
    QVERIFY2(unexplained.isEmpty(),
             qPrintable(QStringLiteral("lintian warnings not explained in docs/packaging.md: ")
                        + unexplained.join(QStringLiteral(", ")) + QStringLiteral("\n") + result.output));
}

void TestPackage::packagedAppStartsFromTheUnpackedTree()
{
    REQUIRE_PACKAGE();
    const QString root = QDir(m_dir.path()).filePath(QStringLiteral("root"));
    // -x only extracts the files; no maintainer script runs and the system's package database
    // stays untouched.
    const Run unpacked = run(tool("dpkg-deb"), {QStringLiteral("-x"), m_deb, root});
    QVERIFY2(unpacked.finished && unpacked.exitCode == 0, qPrintable(unpacked.output));

    AppOptions options;
    options.program = QDir(root).filePath(QStringLiteral("usr/bin/liftora"));
    options.signedIn = false;
    AppUnderTest app(options);
    QVERIFY2(app.start(), qPrintable(app.lastError() + QStringLiteral("\n") + app.output()));
    QVERIFY2(!app.appState().isEmpty(), qPrintable(app.lastError()));
    QVERIFY2(app.qmlProblems().isEmpty(), qPrintable(app.qmlProblems().join(QLatin1Char('\n'))));
    const ExitReport report = app.stop();
    QVERIFY2(report.fault().isEmpty(), qPrintable(report.describe()));
}

// Guiless, because the test itself only drives other processes and needs no display connection of
// its own.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
