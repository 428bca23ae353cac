#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace liftora::devserver {

// Everything the command line sets.
struct Options {
    quint16 backendPort = 0;
    quint16 identityPort = 0;
    quint16 outboxPort = 0;
    QString dataDir;
    bool reset = false;
    QString clientId;
    int accessTokenLifetime = 3600; // seconds, the token answer's "expires_in"
    int codeLifetime = 60; // seconds an authorization code can be exchanged
    int passwordIterations = 0;
    bool seedDemo = true;
    QString demoEmail;
    QString demoPassword;
    bool testControls = false;
    bool quiet = false;
};

// Parses the arguments (and LIFTORA_DEVSERVER_DEMO_PASSWORD). On a usage error gives nothing
// and leaves the message in `error`; --help and --version print and exit.
std::optional<Options> parseOptions(const QStringList &arguments, QString *error);

} // namespace liftora::devserver
