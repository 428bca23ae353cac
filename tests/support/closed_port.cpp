#include "closed_port.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace liftora::test {

QString closedOrigin()
{
    // Bound for the life of the process; never deleted, so it outlives every scope that uses it.
    static QTcpSocket *const holder = [] {
        auto *socket = new QTcpSocket;
        if (!socket->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress))
            qFatal("cannot reserve a closed loopback port: %s", qPrintable(socket->errorString()));
        return socket;
    }();
    return QStringLiteral("http://127.0.0.1:%1").arg(holder->localPort());
}

} // namespace liftora::test
