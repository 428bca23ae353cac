#pragma once

#include <QByteArray>
#include <QObject>

#include <thread>

namespace liftora::adapter {

// Newline-delimited messages on the process's stdin and stdout. A thread blocks on stdin (a pipe
// cannot be watched the same way everywhere) and hands each line to the event loop; stdout holds
// nothing but the lines written here.
class StdioChannel : public QObject {
    Q_OBJECT
public:
    // Larger lines are dropped (lineTooLong) without being kept in memory.
    static constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

    explicit StdioChannel(QObject *parent = nullptr);
    ~StdioChannel() override;

    void start();
    // Writes `line` and a newline, and flushes.
    void write(const QByteArray &line);

Q_SIGNALS:
    void lineReceived(const QByteArray &line);
    void lineTooLong();
    // stdin reached its end (or failed): the client has gone.
    void closed();

private:
    void readLoop();
    std::thread m_reader;
};

} // namespace liftora::adapter
