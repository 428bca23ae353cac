#include "single_instance.h"

#include "core/security/owner_only.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace liftora {

Q_LOGGING_CATEGORY(lcInstance, "liftora.instance")

namespace {

// A client that connects and says nothing is dropped after this long.
constexpr int kRequestTimeoutMs = 5000;
constexpr qint64 kMaxRequestBytes = 64;

QString userId()
{
    return QString::number(::getuid());
}

enum class Lock { taken, heldByOther, failed };

// Takes the lock on `path` without waiting; on success the open descriptor goes to `fd`.
Lock takeLock(const QString &path, int &fd)
{
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0)
        return Lock::failed;
    if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
        fd = opened;
        return Lock::taken;
    }
    const int error = errno;
    ::close(opened);
    return error == EWOULDBLOCK ? Lock::heldByOther : Lock::failed;
}

// The folders whose contents two processes must not share: the documents folder (the store,
// the photos) and the folder of the bridge's session file. The per-user data folder is taken
// without the application's name, so liftora-mcp computes the same address as the app.
QString currentKey()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString sessionBase = qEnvironmentVariable("LOCALAPPDATA");
    if (sessionBase.isEmpty())
        sessionBase = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(documents) + QLatin1Char('\n') + QDir::cleanPath(sessionBase);
}

// Why `folder` may not hold the lock and the socket; empty when it may. Whoever else can write
// into it, or its parent, can take the lock first and keep every start of ours out.
QString unsafeFolderReason(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return qt_error_string(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user (uid %1)").arg(info.st_uid);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("it is open to other users (mode %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    // A parent that others may write (without the sticky bit) lets them move the folder away.
    struct stat parent {};
    const QByteArray parentPath = QFile::encodeName(QFileInfo(folder).absolutePath());
    if (::stat(parentPath.constData(), &parent) != 0)
        return qt_error_string(errno);
    if ((parent.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (parent.st_mode & S_ISVTX) == 0)
        return QStringLiteral("its parent folder is open to other users");
    return {};
}

// Makes `folder` owner-only when it is missing (an existing one is left as it is, unless
// `narrowOwn`: then one of ours is narrowed) and says why it may not be used; empty when it may.
QString preparePrivateFolder(const QString &folder, bool narrowOwn)
{
    if (folder.isEmpty())
        return QStringLiteral("no folder named");
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        if (!owneronly::makeFolder(folder))
            return QStringLiteral("it cannot be created");
    } else if (narrowOwn) {
        owneronly::narrowFolder(folder);
    }
    return unsafeFolderReason(folder);
}

// Where the lock and the socket live, the first that is safe: the per-user runtime folder
// (XDG_RUNTIME_DIR), else a folder of our own in the temporary folder, else one in the home
// folder (another user may have made the temporary one first). With none, the last is named and
// the claim says why it cannot be used.
QString currentRuntimeFolder()
{
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute())
        candidates << QDir::cleanPath(runtime);
    candidates << QDir(QDir::tempPath()).filePath(QStringLiteral("liftora-") + userId());
    const QString home = QDir::cleanPath(QDir::homePath()) + QStringLiteral("/.cache/liftora-runtime");
    candidates << home;
    for (const QString &folder : std::as_const(candidates)) {
        const QString reason = preparePrivateFolder(folder, folder == home);
        if (reason.isEmpty())
            return folder;
        qCInfo(lcInstance).noquote() << "not using" << folder << "for the instance lock:" << reason;
    }
    return home;
}

} // namespace

InstanceAddress InstanceAddress::inFolder(const QString &runtimeFolder, const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString base = QStringLiteral("liftora-%1-%2").arg(userId(), QString::fromLatin1(digest));
    const QDir dir(runtimeFolder);
    return {dir.filePath(base + QStringLiteral(".socket")), dir.filePath(base + QStringLiteral(".lock"))};
}

InstanceAddress InstanceAddress::forCurrentUser()
{
    return inFolder(currentRuntimeFolder(), currentKey());
}

SingleInstance::SingleInstance(InstanceAddress address, QObject *parent)
    : QObject(parent), m_address(std::move(address))
{}

SingleInstance::~SingleInstance()
{
    // The server removes its socket file, then the lock goes. The lock file stays: removing it
    // would let a start that opened it just before take a lock on a file nobody else can find.
    delete m_server;
    m_server = nullptr;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim(int answerTimeoutMs)
{
    const QString folder = QFileInfo(m_address.lockPath).absolutePath();
    if (const QString reason = preparePrivateFolder(folder, false); !reason.isEmpty()) {
        m_error = QStringLiteral("the folder %1 cannot hold the instance lock: %2").arg(folder, reason);
        return Claim::failed;
    }
    const QDeadlineTimer deadline(answerTimeoutMs);
    for (;;) {
        switch (takeLock(m_address.lockPath, m_lockFd)) {
        case Lock::taken:
            return listen() ? Claim::primary : Claim::failed;
        case Lock::failed:
            m_error = QStringLiteral("cannot lock %1: %2").arg(m_address.lockPath, qt_error_string(errno));
            return Claim::failed;
        case Lock::heldByOther:
            break;
        }
        if (askRunningToShow(m_address, int(deadline.remainingTime())))
            return Claim::otherAnswered;
        // Unless the holder ended meanwhile (then the next round takes the lock), it is silent.
        if (deadline.hasExpired() && isRunning(m_address))
            return Claim::otherSilent;
    }
}

bool SingleInstance::listen()
{
    // A socket file left by a process that died: nobody owns it any more (we hold the lock).
    QLocalServer::removeServer(m_address.socketPath);
    m_server = new QLocalServer(this);
    // The socket file is the owner's only (0700), whatever the umask.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_address.socketPath)) {
        m_error = QStringLiteral("cannot listen on %1: %2").arg(m_address.socketPath, m_server->errorString());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequestBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequestBytes);
            if (line != kShowRequest) {
                socket->abort();
                return;
            }
            socket->write(kShownAnswer);
            socket->flush();
            socket->disconnectFromServer();
            Q_EMIT activationRequested();
        });
    }
}

bool SingleInstance::askRunningToShow(const InstanceAddress &address, int timeoutMs)
{
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(address.socketPath);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(kShowRequest);
            QByteArray answer;
            // The running app answers from its event loop, which may still be busy starting.
            while (!answer.endsWith('\n') && answer.size() < kMaxRequestBytes
                   && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
                if (socket.bytesToWrite() > 0)
                    socket.waitForBytesWritten(int(deadline.remainingTime()));
                else if (socket.waitForReadyRead(int(deadline.remainingTime())))
                    answer += socket.readAll();
            }
            answer += socket.readAll();
            return answer == kShownAnswer;
        }
        // No socket yet (the holder is between taking the lock and listening), or none at all.
        if (deadline.hasExpired() || !isRunning(address))
            return false;
        QThread::msleep(20);
    }
}

bool SingleInstance::isRunning(const InstanceAddress &address)
{
    int fd = -1;
    const Lock lock = takeLock(address.lockPath, fd);
    if (lock == Lock::taken)
        ::close(fd);
    return lock == Lock::heldByOther;
}

} // namespace liftora
