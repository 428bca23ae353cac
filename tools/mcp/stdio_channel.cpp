/*
 * Turns the bytes arriving on stdin into one signal per line and writes outgoing lines to stdout.
 * After start(), Unix reads in readAvailable() whenever the event loop reports input, while
 * Windows runs readLoop() on its own thread and queues each signal to this object's thread. Both
 * paths feed the same Splitter, which holds an unfinished line between reads. At the end of input,
 * the leftover line goes out before closed().
 */
#include "stdio_channel.h"

#include <QMetaObject>
#include <QSocketNotifier>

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

template <typename Line, typename TooLong>
void StdioChannel::Splitter::feed(const char *data, qsizetype size, Line onLine, TooLong onTooLong)
{
    const char *p = data;
    const char *end = data + size;
    while (p < end) {
        const char *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = newline ? newline : end;
        if (!discarding) {
            // Checked before appending, so the buffer never passes the limit: with 16777210 bytes
            // held, 10 more would make 16777220, over 16777216. The flag then skips this branch
            // until the next newline, so onTooLong runs once per line.
            if (line.size() + (stop - p) > kMaxLineBytes) {
                discarding = true;
                line.clear();
                line.squeeze();
                onTooLong();
            } else {
                line.append(p, stop - p);
            }
        }
        // The partial line and the flag stay for the next call: "ab" followed by "c\n" yields
        // "abc".
        if (!newline)
            return;
        if (!discarding) {
            if (line.endsWith('\r'))
                line.chop(1);
            // Trimming only decides whether the line is blank; other lines keep their outer
            // spaces.
            if (!line.trimmed().isEmpty())
                onLine(std::exchange(line, QByteArray()));
        }
        line.clear();
        discarding = false;
        p = newline + 1;
    }
}

template <typename Line>
void StdioChannel::Splitter::finish(Line onLine)
{
    // A last line without a newline still counts.
    if (!discarding && !line.trimmed().isEmpty())
        onLine(std::exchange(line, QByteArray()));
}

StdioChannel::StdioChannel(QObject *parent) : QObject(parent)
{
#if defined(Q_OS_WIN)
    // In text mode Windows would write each '\n' as "\r\n" and take Ctrl-Z as the end of input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

StdioChannel::~StdioChannel()
{
    // A reader thread still blocked on stdin ends with the process.
    if (m_reader.joinable())
        m_reader.detach();
}

void StdioChannel::start()
{
#if defined(Q_OS_UNIX)
    if (m_notifier)
        return;
    m_notifier = new QSocketNotifier(0, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StdioChannel::readAvailable);
#else
    if (!m_reader.joinable())
        m_reader = std::thread([this] { readLoop(); });
#endif
}

void StdioChannel::write(const QByteArray &line)
{
    QByteArray bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line).append('\n');
#if defined(Q_OS_UNIX)
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(1, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client is gone; stdin's end will follow
        // A pipe may accept only part of the bytes, so the loop carries on with the rest.
        p += n;
        left -= n;
    }
#else
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
#endif
}

void StdioChannel::readAvailable()
{
#if defined(Q_OS_UNIX)
    char buffer[64 * 1024];
    const ssize_t n = ::read(0, buffer, sizeof(buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // A descriptor at its end stays readable, so the notifier would keep firing and closed()
        // would repeat.
        m_notifier->setEnabled(false);
        m_splitter.finish([this](QByteArray line) { Q_EMIT lineReceived(line); });
        Q_EMIT closed();
        return;
    }
    m_splitter.feed(
        buffer, n, [this](QByteArray line) { Q_EMIT lineReceived(line); }, [this] { Q_EMIT lineTooLong(); });
#endif
}

void StdioChannel::readLoop()
{
#if defined(Q_OS_WIN)
    // Runs on the reader thread. Queued calls keep their order, so closed() arrives after the last
    // line.
    const auto post = [this](QByteArray line) {
        QMetaObject::invokeMethod(
            this, [this, line] { Q_EMIT lineReceived(line); }, Qt::QueuedConnection);
    };
    char buffer[64 * 1024];
    for (;;) {
        const int n = _read(0, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        m_splitter.feed(buffer, n, post, [this] {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT lineTooLong(); }, Qt::QueuedConnection);
        });
    }
    m_splitter.finish(post);
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT closed(); }, Qt::QueuedConnection);
#endif
}

} // namespace liftora::adapter
