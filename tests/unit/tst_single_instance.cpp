// The one-instance rule inside one process: who holds the lock, what the socket answers, a holder
// that does not answer, the address that tells users and homes apart, the folder it lives in
// (never one that someone else can write) and the places where no guard can be taken. Two real
// processes are in tst_e2e_instance.
#include "core/instance/single_instance.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace liftora;

namespace {
// Permission bits of the path itself: lstat does not follow a link, so a link is never mistaken
// for the folder it points to. The mask keeps the sticky and set-id bits too, so 0700 means
// exactly that. On failure the result is -1, which equals no mode.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Sets an environment variable for one scope; an empty value removes it.
class ScopedVariable {
public:
    // The old value is read in the initializer list, before the body changes it. Only the pointer
    // to the name is kept, so the name has to outlive the object; the string literals used here
    // do.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    // m_had is needed because qgetenv returns an empty array both for an unset variable and for an
    // empty one. Without it a variable that was unset before would come back as an empty one.
    ~ScopedVariable() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// The user id that owns nothing here (nobody), for a folder made by someone else.
constexpr uid_t kOtherUser = 65534;
} // namespace

// Holder and second start live in the same process and thread here, so the holder answers only
// while the test runs the event loop. Each test claims in a temporary folder of its own and cannot
// meet an instance that really runs.
class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressDependsOnTheDataFolders();
    void firstClaimHoldsUntilItGoes();
    void answersOnlyTheShowRequest_data();
    void answersOnlyTheShowRequest();
    void silentHolderIsNotReplaced();
    void runtimeFolderIsOwnerOnly_data();
    void runtimeFolderIsOwnerOnly();
    void refusesWhereNoGuardCanBeTaken_data();
    void refusesWhereNoGuardCanBeTaken();
};

// The key is the list of data folders joined by line breaks. Equal keys in one folder must give
// equal paths, or a second start would not find the first; other data folders must change both the
// lock and the socket.
void TestSingleInstance::addressDependsOnTheDataFolders()
{
    const InstanceAddress a = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"),
                                                        QStringLiteral("/home/a/Documents\n/home/a/.local/share"));
    const InstanceAddress same = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"),
                                                           QStringLiteral("/home/a/Documents\n/home/a/.local/share"));
    const InstanceAddress b = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"),
                                                        QStringLiteral("/home/b/Documents\n/home/b/.local/share"));
    QCOMPARE(a.socketPath, same.socketPath);
    QVERIFY(a.socketPath != b.socketPath);
    QVERIFY(a.lockPath != b.lockPath);
    QVERIFY(a.socketPath.startsWith(QStringLiteral("/run/user/1000/liftora-")));
    // Unix socket paths are short (108 bytes with the folder).
    QVERIFY(a.socketPath.size() < 80);
}

// Follows one claim from a free address to its release. The inner block ends the life of the first
// instance, and with it the lock and the socket have to go.
void TestSingleInstance::firstClaimHoldsUntilItGoes()
{
    QTemporaryDir dir;
    const InstanceAddress address = InstanceAddress::inFolder(dir.path(), QStringLiteral("key"));
    QVERIFY(!SingleInstance::isRunning(address));
    {
        SingleInstance first(address);
        QCOMPARE(first.claim(), SingleInstance::Claim::primary);
        QVERIFY(SingleInstance::isRunning(address));
        // Owner-only socket.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Only the bits of group and others are compared, so the test does not depend on which
        // bits the owner has.
        QCOMPARE(QFile::permissions(address.socketPath) & others, QFileDevice::Permissions());
    }
    QVERIFY(!SingleInstance::isRunning(address));
    QVERIFY(!QFile::exists(address.socketPath));
    // Gone: the next claim is the first again.
    SingleInstance next(address);
    QCOMPARE(next.claim(), SingleInstance::Claim::primary);
}

// Only the whole line "show\n" counts. The last row starts with the right word but sends 104 bytes
// without a line's end, so neither a matching start nor endless input may bring the window up.
void TestSingleInstance::answersOnlyTheShowRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("shown");
    QTest::newRow("show") << QByteArray("show\n") << true;
    QTest::newRow("other word") << QByteArray("quit\n") << false;
    QTest::newRow("show without the line's end, then more") << QByteArray("show") + QByteArray(100, 'x') << false;
}

// The holder closes the connection after a good request and after a bad one. The difference is the
// reply "shown\n" and the one signal.
void TestSingleInstance::answersOnlyTheShowRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    const InstanceAddress address = InstanceAddress::inFolder(dir.path(), QStringLiteral("key"));
    SingleInstance running(address);
    QCOMPARE(running.claim(), SingleInstance::Claim::primary);
    QSignalSpy activations(&running, &SingleInstance::activationRequested);

    QLocalSocket client;
    client.connectToServer(address.socketPath);
    // Works although the holder's loop is not running: the system accepts a connection to a
    // listening socket by itself.
    QVERIFY(client.waitForConnected(5000));
    client.write(request);
    // Waiting for the disconnect runs the loop for both ends. The reply can still be read
    // afterwards, because the client buffers what came in before the close.
    QVERIFY(test::waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    QCOMPARE(client.readAll(), shown ? QByteArray("shown\n") : QByteArray());
    QCOMPARE(activations.size(), shown ? 1 : 0);
}

// A holder that is busy must keep its place. The lock decides who is first, not the answer on the
// socket, so the second claim may not take over when its wait runs out.
void TestSingleInstance::silentHolderIsNotReplaced()
{
    QTemporaryDir dir;
    const InstanceAddress address = InstanceAddress::inFolder(dir.path(), QStringLiteral("key"));
    SingleInstance holder(address);
    QCOMPARE(holder.claim(), SingleInstance::Claim::primary);
    // The holder's event loop does not run while the second claim waits: it cannot answer.
    SingleInstance second(address);
    // Blocks for up to 300 ms in the holder's own thread, which is what keeps the holder silent.
    QCOMPARE(second.claim(300), SingleInstance::Claim::otherSilent);
    QVERIFY(!SingleInstance::askRunningToShow(address, 100));
    // The holder still owns the socket and answers once its loop runs.
    QSignalSpy activations(&holder, &SingleInstance::activationRequested);
    // At least one and not exactly one, since the claim and the direct request both tried to reach
    // the holder.
    QVERIFY(test::waitUntil([&] { return activations.size() >= 1; }));
}

// The order of choice is the runtime folder, then the guessable one, then one in the home folder.
// A candidate that others can enter, that someone else owns or that is a link is passed over, even
// if the link leads to a folder of ours.
void TestSingleInstance::runtimeFolderIsOwnerOnly_data()
{
    // What sits at the guessable folder in the temporary folder before the start; where the lock goes.
    QTest::addColumn<QString>("runtimeDir"); // XDG_RUNTIME_DIR: "" unset, "private" or "open"
    QTest::addColumn<QString>("guessable"); // "", "private", "open", "other user", "link"
    QTest::addColumn<QString>("expected"); // "runtime", "guessable" or "home"
    QTest::newRow("runtime folder") << "private"
                                    << ""
                                    << "runtime";
    QTest::newRow("runtime folder open to others") << "open"
                                                   << ""
                                                   << "guessable";
    QTest::newRow("none: made owner-only") << ""
                                           << ""
                                           << "guessable";
    QTest::newRow("none: one of ours") << ""
                                       << "private"
                                       << "guessable";
    QTest::newRow("none: open to others") << ""
                                          << "open"
                                          << "home";
    QTest::newRow("none: another user's") << ""
                                          << "other user"
                                          << "home";
    QTest::newRow("none: a link to a folder of ours") << ""
                                                      << "link"
                                                      << "home";
}

// Builds the three places in a temporary folder, points the environment at them and asks which one
// forCurrentUser picks.
void TestSingleInstance::runtimeFolderIsOwnerOnly()
{
    QFETCH(QString, runtimeDir);
    QFETCH(QString, guessable);
    QFETCH(QString, expected);
    // Only root may give a folder away with chown, so the row is skipped for other users.
    if (guessable == u"other user" && ::geteuid() != 0)
        QSKIP("Making a folder of another user needs root");
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    const QString home = dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(home));
    // The mode of a usual /tmp: writable by everyone, with the sticky bit.
    QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
    if (!runtimeDir.isEmpty()) {
        QVERIFY(QDir().mkpath(runtime));
        // "open" is only 0755 here: others can read and enter the runtime folder but not write to
        // it, and that already rules it out.
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), runtimeDir == u"open" ? 0755 : 0700) == 0);
    }
    // The name holds only the user id, for example liftora-1000, so anyone on the machine can work
    // it out and create it first.
    const QString guessed = QDir(tmp).filePath(QStringLiteral("liftora-%1").arg(::getuid()));
    const QByteArray guessedNative = QFile::encodeName(guessed);
    if (guessable == u"private" || guessable == u"open" || guessable == u"other user") {
        QVERIFY(QDir().mkdir(guessed));
        // The mode is set with chmod after the folder is made, because the umask limits what mkdir
        // gives.
        QVERIFY(::chmod(guessedNative.constData(), guessable == u"open" ? 0777 : 0700) == 0);
        if (guessable == u"other user")
            QVERIFY(::chown(guessedNative.constData(), kOtherUser, kOtherUser) == 0);
    } else if (guessable == u"link") {
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(target));
        QVERIFY(QFile::link(target, guessed));
    }

    // The three variables must be set before forCurrentUser is called. They live to the end of the
    // test and are then restored in reverse order, also when a check fails and returns early.
    const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR",
                                         runtimeDir.isEmpty() ? QByteArray() : QFile::encodeName(runtime));
    const ScopedVariable tmpVariable("TMPDIR", QFile::encodeName(tmp));
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home));
    const InstanceAddress address = InstanceAddress::forCurrentUser();
    const QString folder = QFileInfo(address.lockPath).absolutePath();
    const QString wanted = expected == u"runtime"     ? runtime
                           : expected == u"guessable" ? guessed
                                                      : home + QStringLiteral("/.cache/liftora-runtime");
    QCOMPARE(folder, wanted);
    // Whichever folder was picked, and whether it was found or newly made, it must be open to its
    // owner only.
    QCOMPARE(modeOf(folder), 0700);
    SingleInstance instance(address);
    // The folder must also work in practice: the lock and the socket can be made in it.
    QCOMPARE(instance.claim(), SingleInstance::Claim::primary);
    // Another user's folder is left as it was.
    if (guessable == u"open")
        QCOMPARE(modeOf(guessed), 0777);
}

// The reason is a part of the error text, so each row shows that the claim failed for the cause it
// set up and not for some other one.
void TestSingleInstance::refusesWhereNoGuardCanBeTaken_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("lock file is a link to a folder") << "lock link"
                                                     << "cannot lock";
    QTest::newRow("socket path is a folder") << "socket folder"
                                             << "cannot listen";
    QTest::newRow("folder open to others") << "open folder"
                                           << "open to other users";
    QTest::newRow("folder is a link") << "folder link"
                                      << "symbolic link";
    QTest::newRow("folder of another user") << "other user"
                                            << "belongs to another user";
}

// Starts from a folder that would be accepted, owner-only and our own, and then breaks one thing
// per row.
void TestSingleInstance::refusesWhereNoGuardCanBeTaken()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    if (setup == u"other user" && ::geteuid() != 0)
        QSKIP("Making a folder of another user needs root");
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    if (setup == u"folder link") {
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(folder, link));
        // The address has to be made from the link and not from the folder behind it, so the swap
        // comes before inFolder.
        folder = link;
    }
    const InstanceAddress address = InstanceAddress::inFolder(folder, QStringLiteral("key"));
    // These setups come after the address, because the lock and socket paths are known only then.
    // The folder rows also change the folder only now, so the check has to take place when the
    // instance claims and not when the address is made.
    if (setup == u"lock link") {
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("a folder"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a folder")), address.lockPath));
    } else if (setup == u"socket folder") {
        QVERIFY(QDir().mkdir(address.socketPath));
    } else if (setup == u"open folder") {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    } else if (setup == u"other user") {
        QVERIFY(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0);
    }
    SingleInstance instance(address);
    // failed is a result of its own, apart from otherSilent: no other instance is involved, and
    // errorString says what stood in the way.
    QCOMPARE(instance.claim(), SingleInstance::Claim::failed);
    QVERIFY2(instance.errorString().contains(reason), qPrintable(instance.errorString()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
