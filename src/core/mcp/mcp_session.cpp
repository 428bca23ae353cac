/*
 * Creates, writes and removes the session record. The fields become JSON in `toJson`, then bytes
 * in `toFileContent`, which `writeToNow` puts in a temporary file and renames over the target.
 * `writeTo` and `clear` are task-shaped wrappers that do their work synchronously, without
 * suspending.
 */
#include "mcp_session.h"

#include "core/common/exception.h"
#include "core/security/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <array>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace liftora {

McpJson McpSession::toJson() const
{
    McpJson json = McpJson::object();
    json["version"] = version;
    json["host"] = toMcpJson(host);
    json["port"] = port;
    json["token"] = toMcpJson(token);
    json["pid"] = pid;
    return json;
}

QByteArray McpSession::toFileContent() const
{
    return QByteArray::fromStdString(toJson().dump());
}

QString McpSession::generateToken()
{
    // Eight words of 4 bytes make the 32 random bytes, and two hexadecimal digits per byte make
    // the 64 characters. The byte order of the words does not matter for random data.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

QCoro::Task<QString> McpSession::resolveSessionFilePath()
{
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    co_return QDir::toNativeSeparators(QDir(base).filePath(QStringLiteral("Liftora/mcp_session.json")));
}

// An exception from `writeToNow` is kept in the task and rethrown where the caller awaits it.
QCoro::Task<void> McpSession::writeTo(QString path) const
{
    writeToNow(path);
    co_return;
}

QCoro::Task<void> McpSession::clear(QString path)
{
    clearNow(path);
    co_return;
}

void McpSession::writeToNow(const QString &path) const
{
    const QFileInfo target(path);
    // Owner-only, also when it exists: whoever may write the folder may put a session file of
    // their own there and send assistants to a server of theirs.
    if (!owneronly::makeFolder(target.absolutePath()))
        throw Exception(QStringLiteral("Cannot create the folder of the session file"));

    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and can replace the target in one step. The random 64-bit suffix keeps concurrent
    // writers off each other's file.
    const QString temporaryPath = target.absoluteFilePath() + QStringLiteral(".")
                                  + QString::number(QRandomGenerator::system()->generate64(), 16)
                                  + QStringLiteral(".tmp");
    QFile file(temporaryPath);
    // NewOnly: never follow or reuse whatever already sits under the temporary name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw Exception(QStringLiteral("Cannot write the session file: ") + file.errorString());

    const QByteArray content = toFileContent();
    // The order matters: flush() hands QFile's buffer to the system, and only then can the sync
    // below push it to disk. A short write or a failed flush skips the sync and counts as a
    // failure.
    bool written = file.write(content) == content.size() && file.flush();
#if defined(Q_OS_UNIX)
    written = written && ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    written = written && ::_commit(file.handle()) == 0;
#endif
    // Read before close(), which clears the error text.
    const QString writeError = file.errorString();
    // Closed before the remove or rename below, since Windows normally refuses both on a file that
    // is still open.
    file.close();
    if (!written) {
        QFile::remove(temporaryPath);
        throw Exception(QStringLiteral("Cannot write the session file: ") + writeError);
    }

    // Replaces the target in one step (QFile::rename refuses an existing target).
    std::error_code error;
    // The error_code overload does not throw on a failed rename, so the temporary file can be
    // removed before the exception leaves. UTF-16 paths keep non-ASCII folder names intact on
    // Windows.
    std::filesystem::rename(std::filesystem::path(temporaryPath.toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), error);
    if (error) {
        QFile::remove(temporaryPath);
        throw Exception(QStringLiteral("Cannot replace the session file: ") + QString::fromStdString(error.message()));
    }
}

void McpSession::clearNow(const QString &path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace liftora
