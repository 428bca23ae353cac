/*
 * Turns the command line, and one environment variable for the demo password, into an Options
 * value. parseOptions registers the flags with QCommandLineParser, which deals with help, version
 * and unknown flags itself, and then passes the numeric values through readPort and readInt. The
 * first problem found ends the work: its message goes to `error` and the caller gets nothing, so a
 * returned Options has passed the range checks. Values for missing flags come from the option
 * definitions or, for the demo password, from a choice at the end.
 */
#include "options.h"

#include "crypto.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace liftora::devserver {

namespace {

// The development account's password when neither the flag nor the variable gives one. It is
// documented in docs/devserver.md and guards nothing but local test data.
const QString kDocumentedDemoPassword = QStringLiteral("liftora-demo");
const QString kDefaultDemoEmail = QStringLiteral("demo@liftora.local");

// The number is read as a uint, wider than a port, so 70000 is caught by the comparison instead of
// wrapping to 4464 in the cast. Port 0 passes, as it leaves the choice to the system. `*out` is
// written on success only; empty text or "80a" already fails in toUInt.
bool readPort(const QCommandLineParser &parser, const QCommandLineOption &option, quint16 *out, QString *error)
{
    bool ok = false;
    const uint value = parser.value(option).toUInt(&ok);
    if (!ok || value > 65535) {
        *error = QStringLiteral("--%1 must be a port from 0 to 65535").arg(option.names().first());
        return false;
    }
    *out = quint16(value);
    return true;
}

// Both bounds are inclusive. Fractions and numbers too large for an int, such as 3000000000, fail
// in toInt and end in the same message as a value out of range. `*out` keeps its old value on
// failure.
bool readInt(const QCommandLineParser &parser, const QCommandLineOption &option, int minimum, int maximum, int *out,
             QString *error)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        *error = QStringLiteral("--%1 must be a whole number from %2 to %3")
                     .arg(option.names().first())
                     .arg(minimum)
                     .arg(maximum);
        return false;
    }
    *out = value;
    return true;
}

} // namespace

// `error` must not be null: the failure paths write through it without a test. It is left
// untouched on success.
std::optional<Options> parseOptions(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in for the Liftora backend and identity server, with a mail "
                       "outbox. For development and tests only; see docs/devserver.md."));
    parser.addHelpOption();
    parser.addVersionOption();

    // The default ports come from build-time macros. They are turned into text because
    // QCommandLineOption holds defaults as strings, so a default goes through the same range check
    // as a typed value.
    const QCommandLineOption backendPort(
        QStringLiteral("backend-port"), QStringLiteral("Backend port (0: the system chooses)."), QStringLiteral("port"),
        QString::number(LIFTORA_DEVSERVER_DEFAULT_BACKEND_PORT));
    const QCommandLineOption identityPort(
        QStringLiteral("identity-port"), QStringLiteral("Identity-server port (0: the system chooses)."),
        QStringLiteral("port"), QString::number(LIFTORA_DEVSERVER_DEFAULT_IDENTITY_PORT));
    const QCommandLineOption outboxPort(QStringLiteral("outbox-port"),
                                        QStringLiteral("Mail outbox port (0: the system chooses)."),
                                        QStringLiteral("port"), QStringLiteral("8025"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"), QStringLiteral("Folder for the database and the signing key (created owner-only)."),
        QStringLiteral("folder"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("liftora-devserver")));
    const QCommandLineOption reset(QStringLiteral("reset"), QStringLiteral("Remove the database and the signing key of "
                                                                           "the data folder before starting."));
    const QCommandLineOption clientId(QStringLiteral("client-id"),
                                      QStringLiteral("The app's OAuth client (application) id."), QStringLiteral("id"),
                                      QStringLiteral(LIFTORA_DEVSERVER_DEFAULT_CLIENT_ID));
    const QCommandLineOption tokenLifetime(
        QStringLiteral("token-lifetime"),
        QStringLiteral("Access-token lifetime in seconds (\"expires_in\"; 0: expired at once)."),
        QStringLiteral("seconds"), QStringLiteral("3600"));
    const QCommandLineOption codeLifetime(QStringLiteral("code-lifetime"),
                                          QStringLiteral("Seconds an authorization code can be exchanged (0: never)."),
                                          QStringLiteral("seconds"), QStringLiteral("60"));
    const QCommandLineOption iterations(
        QStringLiteral("password-iterations"),
        QStringLiteral("PBKDF2 iterations for new password hashes (tests may lower it)."), QStringLiteral("count"),
        QString::number(crypto::kDefaultPasswordIterations));
    const QCommandLineOption noDemo(QStringLiteral("no-demo"), QStringLiteral("Do not create the demo account."));
    const QCommandLineOption demoEmail(QStringLiteral("demo-email"),
                                       QStringLiteral("E-mail address of the demo account."), QStringLiteral("address"),
                                       kDefaultDemoEmail);
    // This option has no default value on purpose of the lookup below, which uses isSet() to
    // choose between the flag, the variable and the documented password.
    const QCommandLineOption demoPassword(
        QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo account when it is created (default: "
                       "$LIFTORA_DEVSERVER_DEMO_PASSWORD, else the one in docs/devserver.md)."),
        QStringLiteral("password"));
    const QCommandLineOption testControls(
        QStringLiteral("test-controls"),
        QStringLiteral("Enable /_devserver/faults and /_devserver/requests (injected statuses, "
                       "delays, hanging requests; a request log)."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("No log line per request."));
    parser.addOptions({backendPort, identityPort, outboxPort, dataDir, reset, clientId, tokenLifetime, codeLifetime,
                       iterations, noDemo, demoEmail, demoPassword, testControls, quiet});
    // For --help, --version and unknown or incomplete flags process() prints its own text and
    // exits the program, so those cases reach neither `error` nor the returns below. The version
    // text is the application version, which main sets before it calls this function.
    parser.process(arguments);
    // No positional arguments are defined, so a word without its dashes, such as "reset", is
    // refused here rather than silently ignored.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    Options options;
    // The chain stops at the first value that fails, so one message is reported even when several
    // are wrong. A token may live up to 365 * 24 * 3600 = 31536000 seconds, which fits an int, and
    // a code up to an hour. The iteration count has its lower bound from crypto.
    if (!readPort(parser, backendPort, &options.backendPort, error)
        || !readPort(parser, identityPort, &options.identityPort, error)
        || !readPort(parser, outboxPort, &options.outboxPort, error)
        || !readInt(parser, tokenLifetime, 0, 365 * 24 * 3600, &options.accessTokenLifetime, error)
        || !readInt(parser, codeLifetime, 0, 3600, &options.codeLifetime, error)
        || !readInt(parser, iterations, crypto::kMinimumPasswordIterations, 100000000, &options.passwordIterations,
                    error))
        return std::nullopt;
    // The folder and the reset flag are only passed on; parsing creates and removes nothing.
    options.dataDir = parser.value(dataDir);
    options.reset = parser.isSet(reset);
    options.clientId = parser.value(clientId).trimmed();
    // The id was trimmed first, so a value made of spaces is refused as well.
    if (options.clientId.isEmpty()) {
        *error = QStringLiteral("--client-id must not be empty");
        return std::nullopt;
    }
    options.seedDemo = !parser.isSet(noDemo);
    options.demoEmail = parser.value(demoEmail).trimmed();
    // The flag wins over the variable, and the variable over the documented password. Presence
    // decides, not content: an empty flag value is taken as given and, with seeding on, fails the
    // length check below instead of falling through to the next source.
    if (parser.isSet(demoPassword))
        options.demoPassword = parser.value(demoPassword);
    else if (qEnvironmentVariableIsSet("LIFTORA_DEVSERVER_DEMO_PASSWORD"))
        options.demoPassword = qEnvironmentVariable("LIFTORA_DEVSERVER_DEMO_PASSWORD");
    else
        options.demoPassword = kDocumentedDemoPassword;
    // The length matters only when the account is to be seeded; with --no-demo a short password
    // does not stop the start.
    if (options.seedDemo && options.demoPassword.size() < 8) {
        *error = QStringLiteral("the demo password must have at least 8 characters");
        return std::nullopt;
    }
    options.testControls = parser.isSet(testControls);
    options.quiet = parser.isSet(quiet);
    return options;
}

} // namespace liftora::devserver
