// liftora-devserver: the local stand-in for the Liftora backend and identity server.
#include "dev_server.h"
#include "options.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the store is closed in order.
void quitOnTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("liftora-devserver"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1"));

    QString error;
    const auto options = liftora::devserver::parseOptions(QCoreApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "liftora-devserver: %s\n", qPrintable(error));
        return 2;
    }
    quitOnTerminationSignals();

    liftora::devserver::DevServer server(*options);
    if (!server.start(&error)) {
        std::fprintf(stderr, "liftora-devserver: %s\n", qPrintable(error));
        return 1;
    }
    // The one line on standard output: scripts and tests wait for it.
    std::printf("%s\n", qPrintable(server.readyLine()));
    std::fflush(stdout);
    return app.exec();
}
