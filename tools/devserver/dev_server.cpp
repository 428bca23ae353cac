/*
 * Builds the whole server from its options. start works in dependency order: data folder, database
 * and signing key, demo account, token helper and services, and last the listeners, whose handlers
 * call the services through this object. The services must therefore outlive the listeners, and
 * teardown begins with the latter. Errors come back as false and a text, including exceptions
 * thrown while the store and the key are opened.
 */
#include "dev_server.h"

#include "backend_service.h"
#include "crypto.h"
#include "http_listener.h"
#include "identity_service.h"
#include "jwt.h"
#include "outbox_service.h"
#include "store.h"
#include "test_controls.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <exception>

namespace liftora::devserver {

namespace {
const QString kDatabaseName = QStringLiteral("devserver.sqlite");
const QString kKeyName = QStringLiteral("signing.key");
} // namespace

DevServer::DevServer(Options options, QObject *parent) : QObject(parent), _options(std::move(options)) {}

// The listeners (children) go first: they call into the services.
DevServer::~DevServer()
{
    // The QObject base deletes its children only after the members are gone, so the listeners
    // cannot be left to it. After a failed start the pointers are null and delete does nothing.
    delete _backendListener;
    delete _identityListener;
    delete _outboxListener;
}

bool DevServer::prepareDataDir(QString *error)
{
    QDir dir(_options.dataDir);
    if (!dir.exists()) {
        // It will hold password hashes and the signing key: the owner's only. A folder that
        // exists already is left as it is (it may be anyone's); the files are owner-only.
        if (!QDir().mkpath(_options.dataDir)
            || !QFile::setPermissions(_options.dataDir,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            *error = QStringLiteral("cannot create the data folder %1").arg(_options.dataDir);
            return false;
        }
    }
    // Has to happen before the store opens the database. SQLite's -wal and -shm files belong to
    // the old contents and go along with it; absent files are skipped.
    if (_options.reset) {
        // Only our own files, never whatever else the folder holds.
        for (const QString &name : {kDatabaseName, kDatabaseName + QStringLiteral("-wal"),
                                    kDatabaseName + QStringLiteral("-shm"), kKeyName}) {
            if (dir.exists(name) && !dir.remove(name)) {
                *error = QStringLiteral("--reset cannot remove %1").arg(dir.filePath(name));
                return false;
            }
        }
    }
    return true;
}

void DevServer::seedDemoAccount()
{
    // An account that exists is left alone, so a password changed since the last run survives a
    // restart.
    if (!_options.seedDemo || _store->userByEmail(_options.demoEmail))
        return;
    _store->createUser(_options.demoEmail, crypto::hashPassword(_options.demoPassword, _options.passwordIterations),
                       true);
    qInfo("devserver: created the demo account %s (password: see docs/devserver.md)",
          qPrintable(Store::normaliseEmail(_options.demoEmail)));
}

bool DevServer::start(QString *error)
{
    if (!prepareDataDir(error))
        return false;
    try {
        QDir dir(_options.dataDir);
        _store = std::make_unique<Store>(dir.filePath(kDatabaseName));
        _signer = std::make_unique<JwtSigner>(JwtSigner::loadOrCreate(dir.filePath(kKeyName)));
        seedDemoAccount();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    _tokens = std::make_unique<AccessTokens>(*_signer, _options.clientId, _options.accessTokenLifetime);
    if (_options.testControls)
        _controls = std::make_unique<TestControls>([this](std::optional<qint64> at) { _store->holdSyncClock(at); });
    _outbox = std::make_unique<OutboxService>(*_store, _options);
    _identity = std::make_unique<IdentityService>(*_store, *_tokens, _options);
    _backend = std::make_unique<BackendService>(*_store, *_tokens, *_outbox, _options);

    // Silences the line per request; warnings about failed handlers still appear.
    if (_options.quiet)
        QLoggingCategory::setFilterRules(QStringLiteral("devserver.http.info=false"));

    _outboxListener = new HttpListener(
        QStringLiteral("outbox"), [this](const HttpRequest &r) { return _outbox->handle(r); }, _controls.get(), this);
    _identityListener = new HttpListener(
        QStringLiteral("identity"), [this](const HttpRequest &r) { return _identity->handle(r); }, _controls.get(),
        this);
    _backendListener = new HttpListener(
        QStringLiteral("backend"), [this](const HttpRequest &r) { return _backend->handle(r); }, _controls.get(), this);
    // Stops at the first port that fails: if identity cannot listen, the outbox is already open
    // and the backend was not tried, so all three are deleted. Nulling the pointers keeps the
    // destructor from deleting them again.
    if (!_outboxListener->start(_options.outboxPort, error) || !_identityListener->start(_options.identityPort, error)
        || !_backendListener->start(_options.backendPort, error)) {
        delete _backendListener;
        delete _identityListener;
        delete _outboxListener;
        _backendListener = _identityListener = _outboxListener = nullptr;
        return false;
    }
    // The port is certain only now, as a requested port of 0 lets the system pick one. Requests
    // wait for the event loop, so the outbox has its origin before the first one is handled.
    _outbox->setOrigin(_outboxListener->origin());
    return true;
}

// Call it only after start returned true; the listeners are null before that.
QString DevServer::readyLine() const
{
    return QStringLiteral("READY backend=%1 identity=%2 outbox=%3")
        .arg(_backendListener->origin(), _identityListener->origin(), _outboxListener->origin());
}

} // namespace liftora::devserver
