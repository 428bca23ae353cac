#include "stdio_channel.h"

#include <QMetaObject>

#include <cstdio>
#include <cstring>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace liftora::adapter {

StdioChannel::StdioChannel(QObject *parent) : QObject(parent)
{
#if defined(Q_OS_WIN)
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

StdioChannel::~StdioChannel()
{
    // A reader still blocked on stdin ends with the process.
    if (m_reader.joinable())
        m_reader.detach();
}

void StdioChannel::start()
{
    if (!m_reader.joinable())
        m_reader = std::thread([this] { readLoop(); });
}

void StdioChannel::write(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void StdioChannel::readLoop()
{
    QByteArray line;
    bool discarding = false;
    char buffer[64 * 1024];
    for (;;) {
#if defined(Q_OS_WIN)
        const int n = _read(0, buffer, sizeof(buffer));
#else
        const ssize_t n = ::read(0, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
#endif
        if (n <= 0)
            break;
        const char *p = buffer;
        const char *end = buffer + n;
        while (p < end) {
            const char *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            const char *stop = newline ? newline : end;
            if (!discarding) {
                if (line.size() + (stop - p) > kMaxLineBytes) {
                    discarding = true;
                    line.clear();
                    line.squeeze();
                    QMetaObject::invokeMethod(this, [this] { Q_EMIT lineTooLong(); }, Qt::QueuedConnection);
                } else {
                    line.append(p, stop - p);
                }
            }
            if (!newline)
                break;
            if (!discarding) {
                if (line.endsWith('\r'))
                    line.chop(1);
                if (!line.trimmed().isEmpty())
                    QMetaObject::invokeMethod(this, [this, text = line] { Q_EMIT lineReceived(text); },
                                              Qt::QueuedConnection);
            }
            line.clear();
            discarding = false;
            p = newline + 1;
        }
    }
    // A last line without a newline still counts.
    if (!discarding && !line.trimmed().isEmpty())
        QMetaObject::invokeMethod(this, [this, text = line] { Q_EMIT lineReceived(text); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { Q_EMIT closed(); }, Qt::QueuedConnection);
}

} // namespace liftora::adapter
