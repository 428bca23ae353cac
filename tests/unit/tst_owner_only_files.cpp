// A person's data on disk is theirs alone: the store and its log files, the photo folder and its
// copies, the preferences, the bridge's session file, the token file, a backup and the
// one-instance lock with its folder are created owner-only under any umask, and those an earlier
// version left open are narrowed when they are next used.
#include "core/auth/token_storage.h"
#include "core/database/database.h"
#include "core/instance/single_instance.h"
#include "core/mcp/mcp_session.h"
#include "core/providers/preferences_store.h"
#include "core/services/photo_service.h"
#include "core/transfer/backup.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace liftora;

namespace {

#if defined(Q_OS_UNIX)
int modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
#endif

// Where each piece lives below one temporary home.
struct Layout {
    QString root;
    QString documents() const { return root + QStringLiteral("/Documents"); }
    QString store() const { return documents() + QStringLiteral("/liftora.sqlite"); }
    QString photos() const { return documents() + QStringLiteral("/exercise_photos"); }
    QString configFolder() const { return root + QStringLiteral("/config/Liftora"); }
    QString preferences() const { return configFolder() + QStringLiteral("/Liftora.conf"); }
    QString dataFolder() const { return root + QStringLiteral("/share"); }
    QString sessionFolder() const { return dataFolder() + QStringLiteral("/Liftora"); }
    QString session() const { return sessionFolder() + QStringLiteral("/mcp_session.json"); }
    QString tokenFolder() const { return sessionFolder() + QStringLiteral("/Liftora"); }
    QString tokenFile() const { return tokenFolder() + QStringLiteral("/auth_tokens.secret"); }
    QString backup() const { return root + QStringLiteral("/training.liftora.json"); }
    // The home folder's instance folder, as without a runtime folder when the temporary one is taken.
    QString instanceFolder() const { return root + QStringLiteral("/home/.cache/liftora-runtime"); }
};

// Uses every piece once, as the app does: a write to the store (the log files exist while it is
// open, checked by `whileOpen`), a photo, a preference, the session file and the token file.
void useEverything(const Layout &at, const std::function<void()> &whileOpen)
{
    {
        db::AppDatabase store(at.store());
        test::await(store.insertExercise(db::companions::exercise({}, QStringLiteral("Squat"))));
        whileOpen();
        test::await(transfer::exportBackup(&store, at.backup(), transfer::Overwrite::backupsOnly));
    }
    const QString picture = at.root + QStringLiteral("/picked.png");
    QFile source(picture);
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("png");
    source.close();
    QFile::setPermissions(picture, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                       | QFileDevice::ReadGroup);
    PhotoService photos(at.documents());
    const QString copy = test::await(photos.importPhoto(picture));
    QVERIFY(QFile::rename(copy, at.photos() + QStringLiteral("/copy.png")));

    SettingsPreferencesStore preferences; // the native file, in the configuration folder set in init()
    preferences.set(QStringLiteral("theme_mode"), QStringLiteral("dark"));

    McpSession session;
    session.port = 1;
    session.token = QStringLiteral("t");
    session.writeToNow(at.session());

    FileSecretStore secrets(at.tokenFolder());
    test::await(secrets.write(QStringLiteral("auth_tokens"), QStringLiteral("{}")));
}

} // namespace

class TestOwnerOnlyFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createdOwnerOnly_data();
    void createdOwnerOnly();
    void earlierFilesNarrowed_data();
    void earlierFilesNarrowed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_umask = 022;
};

void TestOwnerOnlyFiles::init()
{
#if !defined(Q_OS_UNIX)
    QSKIP("File modes are POSIX; Windows keeps per-user folders private");
#else
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The native preferences file goes to <config>/<organisation>/<application>.conf.
    QCoreApplication::setOrganizationName(QStringLiteral("Liftora"));
    QCoreApplication::setApplicationName(QStringLiteral("Liftora"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + QStringLiteral("/config"));
    m_umask = int(::umask(022));
    ::umask(mode_t(m_umask));
#endif
}

void TestOwnerOnlyFiles::cleanup()
{
#if defined(Q_OS_UNIX)
    ::umask(mode_t(m_umask));
#endif
    m_dir.reset();
}

void TestOwnerOnlyFiles::createdOwnerOnly_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
}

void TestOwnerOnlyFiles::createdOwnerOnly()
{
#if defined(Q_OS_UNIX)
    QFETCH(int, mask);
    ::umask(mode_t(mask));
    const Layout at{m_dir->path()};
    int walWhileOpen = -1;
    int shmWhileOpen = -1;
    useEverything(at, [&] {
        walWhileOpen = modeOf(at.store() + QStringLiteral("-wal"));
        shmWhileOpen = modeOf(at.store() + QStringLiteral("-shm"));
    });
    if (QTest::currentTestFailed())
        return;
    // The one-instance lock without a runtime folder, the temporary folder's taken by someone:
    // in a folder made in the home folder.
    const QString taken = at.root + QStringLiteral("/tmp/liftora-%1").arg(::getuid());
    QVERIFY(QDir().mkpath(taken));
    QVERIFY(QFile::setPermissions(taken, QFileDevice::Permissions(0x7777)));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    const QByteArray home = qgetenv("HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(at.root + QStringLiteral("/tmp")));
    qputenv("HOME", QFile::encodeName(at.root + QStringLiteral("/home")));
    const InstanceAddress address = InstanceAddress::forCurrentUser();
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
    qputenv("HOME", home);
    SingleInstance instance(address);
    QCOMPARE(instance.claim(), SingleInstance::Claim::primary);

    // SQLite removes its log files when the store closes: their modes while it was open.
    QCOMPARE(walWhileOpen, 0600);
    QCOMPARE(shmWhileOpen, 0600);
    const QList<std::pair<QString, int>> table{
        {at.documents(), 0700}, // made by the app, so owner-only as well
        {at.store(), 0600},
        {at.photos(), 0700},
        {at.photos() + QStringLiteral("/copy.png"), 0600},
        {at.root + QStringLiteral("/config"), 0700},
        {at.configFolder(), 0700},
        {at.preferences(), 0600},
        {at.dataFolder(), 0700},
        {at.sessionFolder(), 0700},
        {at.session(), 0600},
        {at.tokenFolder(), 0700},
        {at.tokenFile(), 0600},
        {at.backup(), 0600},
        {at.root + QStringLiteral("/home/.cache"), 0700},
        {at.instanceFolder(), 0700},
        {address.lockPath, 0600},
        {address.socketPath, 0700}, // a socket's mode: only its owner may connect
    };
    for (const auto &[path, mode] : table) {
        QVERIFY2(modeOf(path) == mode,
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(path).arg(modeOf(path), 0, 8).arg(mode, 0, 8)));
    }
#endif
}

void TestOwnerOnlyFiles::earlierFilesNarrowed_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
}

void TestOwnerOnlyFiles::earlierFilesNarrowed()
{
#if defined(Q_OS_UNIX)
    QFETCH(int, mask);
    ::umask(mode_t(mask));
    const Layout at{m_dir->path()};
    // What an earlier version left under this umask; the store's log files of a crashed run too.
    for (const QString &folder : {at.documents(), at.photos(), at.configFolder(), at.sessionFolder(), at.tokenFolder()})
        QVERIFY(QDir().mkpath(folder));
    for (const QString &file : {at.store(), at.store() + QStringLiteral("-wal"), at.store() + QStringLiteral("-shm"),
                                at.preferences(), at.session(), at.tokenFile()}) {
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
    }
    const int openFile = 0666 & ~mask;
    const int openFolder = 0777 & ~mask;
    QCOMPARE(modeOf(at.store()), openFile);
    QCOMPARE(modeOf(at.photos()), openFolder);

    int walWhileOpen = -1;
    int shmWhileOpen = -1;
    useEverything(at, [&] {
        walWhileOpen = modeOf(at.store() + QStringLiteral("-wal"));
        shmWhileOpen = modeOf(at.store() + QStringLiteral("-shm"));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(walWhileOpen, 0600);
    QCOMPARE(shmWhileOpen, 0600);
    const QList<std::pair<QString, int>> table{
        {at.documents(), openFolder}, // the user's documents folder keeps its mode
        {at.store(), 0600},           {at.photos(), 0700},        {at.configFolder(), 0700}, // the app's own folder
        {at.preferences(), 0600},     {at.sessionFolder(), 0700}, {at.session(), 0600},
        {at.tokenFolder(), 0700},     {at.tokenFile(), 0600},
    };
    for (const auto &[path, mode] : table)
        QVERIFY2(modeOf(path) == mode,
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(path).arg(modeOf(path), 0, 8).arg(mode, 0, 8)));
#endif
}

QTEST_GUILESS_MAIN(TestOwnerOnlyFiles)
#include "tst_owner_only_files.moc"
