// Paths and addresses taken from outside: which photo paths are opened, which a restored or
// pulled exercise keeps, which avatar addresses are loaded.
#include "core/security/outside_addresses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using namespace liftora;

class TestOutsideAddresses : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void photoPaths_data();
    void photoPaths();
    void keptPhotoPaths_data();
    void keptPhotoPaths();
    void avatarAddresses_data();
    void avatarAddresses();
};

void TestOutsideAddresses::photoPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("onPosix");
    QTest::addColumn<bool>("onWindows");

    QTest::newRow("posix absolute") << "/home/ada/Documents/exercise_photos/a.png" << true << false;
    QTest::newRow("posix absolute, colon inside") << "/home/ada/file:a.png" << true << false;
    QTest::newRow("drive, backslashes") << R"(C:\Users\ada\a.png)" << false << true;
    QTest::newRow("drive, slashes") << "c:/Users/ada/a.png" << false << true;
    QTest::newRow("UNC") << R"(\\host\share\a.png)" << false << false;
    QTest::newRow("UNC with slashes") << "//host/share/a.png" << false << false;
    QTest::newRow("UNC, mixed") << R"(/\host\share\a.png)" << false << false;
    QTest::newRow("device path") << R"(\\?\C:\a.png)" << false << false;
    QTest::newRow("device UNC") << R"(\\?\UNC\host\share\a.png)" << false << false;
    QTest::newRow("pipe") << R"(\\.\pipe\a)" << false << false;
    QTest::newRow("drive-relative") << "C:a.png" << false << false;
    QTest::newRow("root of the current drive") << R"(\a.png)" << false << false;
    QTest::newRow("relative") << "a.png" << false << false;
    QTest::newRow("relative upwards") << "../a.png" << false << false;
    QTest::newRow("home shorthand") << "~/a.png" << false << false;
    QTest::newRow("file URL") << "file:///home/ada/a.png" << false << false;
    QTest::newRow("file URL to a share") << "file://host/share/a.png" << false << false;
    QTest::newRow("resource URL") << "qrc:/qt/qml/Liftora/a.png" << false << false;
    QTest::newRow("resource path") << ":/qt/qml/Liftora/a.png" << false << false;
    QTest::newRow("http") << "http://host/a.png" << false << false;
    QTest::newRow("https") << "https://host/a.png" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("NUL inside") << QStringLiteral("/tmp/a.png") + QChar(u'\0') + QStringLiteral("x") << false << false;
}

void TestOutsideAddresses::photoPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, onPosix);
    QFETCH(bool, onWindows);
    QCOMPARE(isLocalAbsolutePath(path, PathRules::posix), onPosix);
    QCOMPARE(isLocalAbsolutePath(path, PathRules::windows), onWindows);
#if defined(Q_OS_WIN)
    QCOMPARE(isLocalAbsolutePath(path), onWindows);
#else
    QCOMPARE(isLocalAbsolutePath(path), onPosix);
#endif
}

void TestOutsideAddresses::keptPhotoPaths_data()
{
    // "<dir>" stands for a temporary folder holding a.png (a file), pipe (a named pipe), folder/
    // and pipe-link (a link to the pipe).
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a file") << "<dir>/a.png" << true;
    QTest::newRow("nothing there (another device's photo)") << "<dir>/gone.png" << true;
    QTest::newRow("a named pipe") << "<dir>/pipe" << false;
    QTest::newRow("a link to a named pipe") << "<dir>/pipe-link" << false;
    QTest::newRow("a folder") << "<dir>/folder" << false;
    QTest::newRow("a device") << "/dev/zero" << false;
    QTest::newRow("a share") << "//host/share/a.png" << false;
    QTest::newRow("a URL") << "file:///etc/hostname" << false;
    QTest::newRow("relative") << "a.png" << false;
}

void TestOutsideAddresses::keptPhotoPaths()
{
#if !defined(Q_OS_UNIX)
    QSKIP("Named pipes and devices of this form are POSIX");
#else
    QFETCH(QString, path);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe")), dir.filePath(QStringLiteral("pipe-link"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    path.replace(QStringLiteral("<dir>"), dir.path());

    QCOMPARE(outsidePhotoPath(path).value_or(QStringLiteral("<dropped>")), kept ? path : QStringLiteral("<dropped>"));
    QVERIFY(!outsidePhotoPath(std::nullopt));
#endif
}

void TestOutsideAddresses::avatarAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("inLocal");
    QTest::addColumn<bool>("inProd");

    QTest::newRow("https") << "https://cdn.example.com/u/1.png" << true << true;
    QTest::newRow("https, capitals") << "HTTPS://cdn.example.com/u/1.png" << true << true;
    QTest::newRow("http elsewhere") << "http://cdn.example.com/u/1.png" << false << false;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:5200/u/1.png" << true << false;
    QTest::newRow("http to 127.x") << "http://127.8.9.10/u/1.png" << true << false;
    QTest::newRow("http to localhost") << "http://localhost:5200/u/1.png" << true << false;
    QTest::newRow("http to ::1") << "http://[::1]:5200/u/1.png" << true << false;
    QTest::newRow("http to the local network") << "http://192.168.1.2/u/1.png" << false << false;
    QTest::newRow("file") << "file:///home/ada/.ssh/id_ed25519" << false << false;
    QTest::newRow("file on a share") << "file://host/share/1.png" << false << false;
    QTest::newRow("resource") << "qrc:/qt/qml/Liftora/logo.png" << false << false;
    QTest::newRow("image provider") << "image://liftora/1" << false << false;
    QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << false << false;
    QTest::newRow("ftp") << "ftp://cdn.example.com/1.png" << false << false;
    QTest::newRow("local path") << "/home/ada/1.png" << false << false;
    QTest::newRow("UNC path") << R"(\\host\share\1.png)" << false << false;
    QTest::newRow("https without host") << "https:///1.png" << false << false;
    QTest::newRow("https with credentials") << "https://user:secret@cdn.example.com/1.png" << false << false;
    QTest::newRow("not an address") << "https://exa mple.com/1.png" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestOutsideAddresses::avatarAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, inLocal);
    QFETCH(bool, inProd);
    QCOMPARE(!loadablePictureUrl(address, AppFlavor::local).isEmpty(), inLocal);
    QCOMPARE(!loadablePictureUrl(address, AppFlavor::prod).isEmpty(), inProd);
    QCOMPARE(!loadablePictureUrl(address, AppFlavor::dev).isEmpty(), inProd);
    if (inProd)
        QCOMPARE(loadablePictureUrl(address, AppFlavor::prod).host(), QStringLiteral("cdn.example.com"));
}

QTEST_GUILESS_MAIN(TestOutsideAddresses)
#include "tst_outside_addresses.moc"
