#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace liftora {

// Where the running app of one user listens: a local socket and the lock file that says which
// process owns it. Both live in a folder only the user can use (the runtime folder, else one in
// the temporary folder or the home folder, each 0700 and the user's own), named after the user id
// and a digest of the folders that hold the store and the session file, so two users, or two
// homes of one user, never share an instance while two starts on one store always do.
struct InstanceAddress {
    QString socketPath;
    QString lockPath;

    // The address for the environment of this process (HOME, XDG folders, LOCALAPPDATA).
    static InstanceAddress forCurrentUser();
    // The address for a given key (the text hashed into the name) inside `runtimeFolder`.
    static InstanceAddress inFolder(const QString &runtimeFolder, const QString &key);
};

// The rule that one user runs one Liftora at a time. The first start claims the address and
// listens; a later start finds the lock held, asks the running app to show its window and ends
// with status 0. The lock is an advisory lock (flock) on the lock file, which the system
// releases when its process ends however it ends, so a crash or SIGKILL leaves no lock behind;
// the socket file such a process leaves is removed by the next start that takes the lock.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary, // this process runs the app; activationRequested() tells of later starts
        otherAnswered, // another process runs it and was asked to show its window
        otherSilent, // another living process holds the lock but did not answer in time
        failed, // no guard could be taken (folder, lock, socket); errorString() says why
    };
    Q_ENUM(Claim)

    // The one request on the socket and its answer, one line each.
    static constexpr const char *kShowRequest = "show\n";
    static constexpr const char *kShownAnswer = "shown\n";

    explicit SingleInstance(InstanceAddress address = InstanceAddress::forCurrentUser(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Blocks for at most `answerTimeoutMs` while another instance answers; no event loop needed.
    Claim claim(int answerTimeoutMs = 10000);

    const InstanceAddress &address() const { return m_address; }
    QString errorString() const { return m_error; }

    // For other programs (liftora-mcp --launch): asks the app running for this user to show its
    // window. True when it answered; false when none runs or it did not answer in time.
    static bool askRunningToShow(const InstanceAddress &address = InstanceAddress::forCurrentUser(),
                                 int timeoutMs = 5000);
    // Whether a living process holds the user's instance lock (a running app, or one starting).
    static bool isRunning(const InstanceAddress &address = InstanceAddress::forCurrentUser());

Q_SIGNALS:
    // A later start asked for the window.
    void activationRequested();

private:
    bool listen();
    void onNewConnection();

    InstanceAddress m_address;
    // The open lock file whose lock this process holds; -1 while none.
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

} // namespace liftora
