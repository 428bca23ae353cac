#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>
#include <thread>

class QSocketNotifier;

namespace liftora::adapter {

// Newline-delimited messages on the process's stdin and stdout; stdout holds nothing but the lines
// written here. On Unix stdin is watched on the event loop; where a pipe cannot be watched so
// (Windows), a thread blocks on it and hands each line over.
class StdioChannel : public QObject {
    Q_OBJECT
public:
    // Larger lines are dropped (lineTooLong) without being kept in memory.
    static constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

    explicit StdioChannel(QObject *parent = nullptr);
    ~StdioChannel() override;

    void start();
    // Writes `line` and a newline in one go.
    void write(const QByteArray &line);

Q_SIGNALS:
    void lineReceived(const QByteArray &line);
    void lineTooLong();
    // stdin reached its end (or failed): the client has gone.
    void closed();

private:
    // Splits what was read into lines; `emit` is how a finished line or an event is passed on.
    struct Splitter {
        QByteArray line;
        bool discarding = false;
        template <typename Line, typename TooLong>
        void feed(const char *data, qsizetype size, Line onLine, TooLong onTooLong);
        template <typename Line>
        void finish(Line onLine);
    };

    void readAvailable();
    void readLoop();

    Splitter m_splitter;
    QSocketNotifier *m_notifier = nullptr;
    std::thread m_reader;
};

} // namespace liftora::adapter
