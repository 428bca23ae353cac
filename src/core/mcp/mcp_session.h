#pragma once

#include "mcp_action.h"

#include <QCoroTask>
#include <QString>

namespace liftora {

// The record an assistant reads to find the bridge: where it listens and the token to show.
struct McpSession {
    int version = 1;
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString token;
    qint64 pid = 0;

    // {"version", "host", "port", "token", "pid"} in this order.
    McpJson toJson() const;
    // The compact UTF-8 text of toJson(), as the file holds it.
    QByteArray toFileContent() const;

    // 32 bytes from the system's secure random source as 64 lower-case hexadecimal digits.
    static QString generateToken();

    // "LOCALAPPDATA" if set and not empty, else the per-user data folder; then
    // "Liftora/mcp_session.json" under it, with the platform's separators.
    static QCoro::Task<QString> resolveSessionFilePath();

    // Creates the missing folders, then replaces the file's content. The text goes to a
    // temporary file readable and writable by the owner only, is flushed to disk and renamed
    // over the target, so a reader sees the old file or the new one, never half a file.
    // Throws liftora::Exception when the file cannot be written.
    QCoro::Task<void> writeTo(QString path) const;

    // Deletes the file if it exists; a failure is ignored.
    static QCoro::Task<void> clear(QString path);

    // The synchronous steps behind writeTo and clear.
    void writeToNow(const QString &path) const;
    static void clearNow(const QString &path);
};

} // namespace liftora
