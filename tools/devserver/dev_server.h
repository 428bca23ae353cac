#pragma once

#include "options.h"

#include <QObject>
#include <QString>

#include <memory>

namespace liftora::devserver {

class AccessTokens;
class BackendService;
class HttpListener;
class IdentityService;
class JwtSigner;
class OutboxService;
class Store;
class TestControls;

// The whole stand-in: data folder, store, signing key, the three services and their
// listeners on 127.0.0.1.
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(Options options, QObject *parent = nullptr);
    ~DevServer() override;

    // Prepares the data folder, opens the store, seeds the demo account and starts the three
    // listeners. On failure nothing listens and `error` says why.
    bool start(QString *error);

    // "READY backend=http://127.0.0.1:P1 identity=http://127.0.0.1:P2 outbox=http://127.0.0.1:P3"
    QString readyLine() const;

private:
    bool prepareDataDir(QString *error);
    void seedDemoAccount();

    Options _options;
    std::unique_ptr<Store> _store;
    std::unique_ptr<JwtSigner> _signer;
    std::unique_ptr<AccessTokens> _tokens;
    std::unique_ptr<TestControls> _controls;
    std::unique_ptr<OutboxService> _outbox;
    std::unique_ptr<IdentityService> _identity;
    std::unique_ptr<BackendService> _backend;
    HttpListener *_backendListener = nullptr;
    HttpListener *_identityListener = nullptr;
    HttpListener *_outboxListener = nullptr;
};

} // namespace liftora::devserver
