#include "test_support.h"

#include "core/common/exception.h"
#include "core/auth/token_storage.h"
#include "core/providers/app_scope.h"
#include "closed_port.h"
#include "fake_http_server.h"

#include <QDir>

#include <QCoreApplication>

namespace liftora::test {

std::unique_ptr<AppScope> makeScope(const ScopeFolder &where)
{
    // As the app's main does after its loop: what a closing scope posted (a network wait cut off
    // mid-request ends from a posted event) is delivered before the process ends, even when the
    // suite's last scope goes with no event loop turning after it.
    static const bool deliversAtExit = [] {
        qAddPostRoutine([] { QCoreApplication::sendPostedEvents(); });
        return true;
    }();
    Q_UNUSED(deliversAtExit)
    AppScope::Options options;
    options.databasePath = QDir(where.folder).filePath(QStringLiteral("liftora.sqlite"));
    options.documentsFolder = where.folder;
    options.appDataFolder = QDir(where.folder).filePath(QStringLiteral("appdata"));
    options.tokensInFileOnly = true;
    options.preferencesPath = QDir(where.folder).filePath(QStringLiteral("preferences.ini"));
    options.systemLanguages = where.systemLanguages;
    // A suite that runs a stand-in of its own may name it in the variables the app reads; ctest
    // clears them, so a developer's settings never reach a test.
    const auto origin = [](const QString &given, const char *variable) {
        if (!given.isEmpty())
            return given;
        const QString set = qEnvironmentVariable(variable);
        return set.isEmpty() ? closedOrigin() : set;
    };
    options.backendUrl = origin(where.backendUrl, "LIFTORA_BACKEND_URL");
    options.identityUrl = origin(where.identityUrl, "LIFTORA_AUTH_URL");
    return std::make_unique<AppScope>(options);
}

void storeSignedInSession(AppScope *scope)
{
    const QString token = fakeJwt(R"({"sub":"test-user","email":"test@liftora.test","email_verified":true})");
    await(scope->authTokenStorageProvider()->write(
        AuthTokens{token, QStringLiteral("test-refresh"), QDateTime::currentDateTime().addSecs(3600)}));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

namespace {
struct VoidOutcome {
    std::exception_ptr error;
    bool done = false;
};

// Shares its outcome with the waiting helper, which may have given up before the task ends.
QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::shared_ptr<VoidOutcome> outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace

void await(QCoro::Task<void> task, int timeoutMs)
{
    const auto outcome = std::make_shared<VoidOutcome>();
    auto runner = captureVoid(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, timeoutMs))
        throw std::runtime_error("coroutine did not finish in time");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

QString awaitError(QCoro::Task<void> task, int timeoutMs)
{
    try {
        await(std::move(task), timeoutMs);
    } catch (...) {
        return describeException(std::current_exception());
    }
    return {};
}

} // namespace liftora::test
