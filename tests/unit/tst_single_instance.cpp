// The one-instance rule inside one process: who holds the lock, what the socket answers, a holder
// that does not answer, and the address that tells users and homes apart. Two real processes are
// in tst_e2e_instance.
#include "core/instance/single_instance.h"
#include "test_support.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace liftora;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressDependsOnTheDataFolders();
    void firstClaimHoldsUntilItGoes();
    void answersOnlyTheShowRequest_data();
    void answersOnlyTheShowRequest();
    void silentHolderIsNotReplaced();
};

void TestSingleInstance::addressDependsOnTheDataFolders()
{
    const InstanceAddress a = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"), QStringLiteral("/home/a/Documents\n/home/a/.local/share"));
    const InstanceAddress same = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"), QStringLiteral("/home/a/Documents\n/home/a/.local/share"));
    const InstanceAddress b = InstanceAddress::inFolder(QStringLiteral("/run/user/1000"), QStringLiteral("/home/b/Documents\n/home/b/.local/share"));
    QCOMPARE(a.socketPath, same.socketPath);
    QVERIFY(a.socketPath != b.socketPath);
    QVERIFY(a.lockPath != b.lockPath);
    QVERIFY(a.socketPath.startsWith(QStringLiteral("/run/user/1000/liftora-")));
    // Unix socket paths are short (108 bytes with the folder).
    QVERIFY(a.socketPath.size() < 80);
}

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
        QCOMPARE(QFile::permissions(address.socketPath) & others, QFileDevice::Permissions());
    }
    QVERIFY(!SingleInstance::isRunning(address));
    QVERIFY(!QFile::exists(address.socketPath));
    // Gone: the next claim is the first again.
    SingleInstance next(address);
    QCOMPARE(next.claim(), SingleInstance::Claim::primary);
}

void TestSingleInstance::answersOnlyTheShowRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("shown");
    QTest::newRow("show") << QByteArray("show\n") << true;
    QTest::newRow("other word") << QByteArray("quit\n") << false;
    QTest::newRow("show without the line's end, then more") << QByteArray("show") + QByteArray(100, 'x') << false;
}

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
    QVERIFY(client.waitForConnected(5000));
    client.write(request);
    QVERIFY(test::waitUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    QCOMPARE(client.readAll(), shown ? QByteArray("shown\n") : QByteArray());
    QCOMPARE(activations.size(), shown ? 1 : 0);
}

void TestSingleInstance::silentHolderIsNotReplaced()
{
    QTemporaryDir dir;
    const InstanceAddress address = InstanceAddress::inFolder(dir.path(), QStringLiteral("key"));
    SingleInstance holder(address);
    QCOMPARE(holder.claim(), SingleInstance::Claim::primary);
    // The holder's event loop does not run while the second claim waits: it cannot answer.
    SingleInstance second(address);
    QCOMPARE(second.claim(300), SingleInstance::Claim::otherSilent);
    QVERIFY(!SingleInstance::askRunningToShow(address, 100));
    // The holder still owns the socket and answers once its loop runs.
    QSignalSpy activations(&holder, &SingleInstance::activationRequested);
    QVERIFY(test::waitUntil([&] { return activations.size() >= 1; }));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
