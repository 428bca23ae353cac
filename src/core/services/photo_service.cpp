/*
 * Copies chosen pictures into the photo folder, removes them from it and decodes them for display.
 * importPhoto() and removePhotos() run copyInto() and removeFrom() on a pool thread; these get
 * everything as arguments and touch no member, so they need no lock. Copy failures come back as
 * text in CopyResult, and importPhoto() throws them as an Exception. For display, imageUrl() packs
 * a path into an address, pathOfImageId() unpacks it and checks it again, and readImage() loads
 * the picture.
 */
#include "photo_service.h"

#include "../common/exception.h"
#include "../security/outside_addresses.h"
#include "../security/owner_only.h"
#include "../security/regular_files.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcPhotos, "liftora.photos")

struct CopyResult {
    // One of the two is filled: `path` after a complete copy, `error` otherwise.
    QString path;
    QString error;
};

// Runs on a pool thread: the copy of a large picture must not stall the window.
CopyResult copyInto(const QString &folder, const QString &source)
{
    if (!isLocalAbsolutePath(source))
        return {{}, QStringLiteral("Cannot copy the photo: %1 is not a file on this computer").arg(source)};
    if (!owneronly::makeFolder(folder))
        return {{}, QStringLiteral("Cannot create the photo folder %1").arg(folder)};
    // A fresh UUID keeps two pictures with the same name apart; only the extension of the original
    // stays.
    const QString name =
        QUuid::createUuid().toString(QUuid::WithoutBraces) + PhotoService::extensionOf(QFileInfo(source).fileName());
    const QString target = QDir(folder).filePath(name);
    QFile in;
    QString reason;
    // The source is opened before the target is made, so a refused source leaves no empty file
    // behind.
    if (!regularfiles::openForReading(in, source, &reason))
        return {{}, QStringLiteral("Cannot copy the photo: %1").arg(reason)};
    // Made 0600 before a byte is written, whatever the umask or the original's mode.
    if (!owneronly::makeFile(target))
        return {{}, QStringLiteral("Cannot create the photo copy %1").arg(target)};
    QFile out(target);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray chunk;
    // Copies at most 1 MiB at a time, so memory use does not grow with the picture. A read error
    // or a short write clears `written` and ends the loop.
    while (written && !in.atEnd()) {
        chunk = in.read(1 << 20);
        written = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    // Pushes out what QFile still buffers, so a full disk is noticed here; close() returns no
    // result.
    written = written && out.flush();
    // Taken before close(), which can clear the error text. After a good copy it goes unused.
    reason = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
    out.close();
    if (!written) {
        QFile::remove(target);
        return {{}, QStringLiteral("Cannot copy the photo: %1").arg(reason)};
    }
    return {target, {}};
}
// Runs on a pool thread. Paths come from the store, which a backup or a pull may have filled:
// only a name directly in the photo folder counts as one of ours.
int removeFrom(const QString &folder, const QStringList &paths)
{
    // Empty when the folder does not exist, and then there is nothing to remove.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return 0;
    int removed = 0;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        // Comparing canonical parents lets a path through a linked folder match, but nothing
        // deeper: for /d/exercise_photos, "/d/exercise_photos/a.jpg" passes while
        // "/d/exercise_photos/x/a.jpg" and "/d/a.jpg" are skipped.
        if (!file.isAbsolute() || file.fileName().isEmpty() || file.fileName() == QLatin1String("..")
            || QFileInfo(file.absolutePath()).canonicalFilePath() != canonicalFolder)
            continue;
        // isFile() follows links and is false for a dangling one, so links are tested separately.
        // remove() then deletes the link, not its target.
        if (!file.isSymLink() && !file.isFile())
            continue; // gone already, or a folder
        QFile photo(file.absoluteFilePath());
        if (photo.remove())
            ++removed;
        else
            qCWarning(lcPhotos).noquote()
                << "Could not remove the photo" << file.fileName() << ":" << photo.errorString();
    }
    return removed;
}
} // namespace

// Does nothing while the folder is missing; copyInto() makes it with the first photo.
PhotoService::PhotoService(QString documentsFolder, QObject *parent)
    : QObject(parent), m_documentsFolder(std::move(documentsFolder))
{
    // A folder made by an earlier version under the usual umask is readable by everyone.
    owneronly::narrowFolder(photoFolder());
}

QString PhotoService::photoFolder() const
{
    return QDir(m_documentsFolder).filePath(QStringLiteral("exercise_photos"));
}

QString PhotoService::extensionOf(const QString &fileName)
{
    // A leading dot starts a hidden file's name, not an extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The dot is kept: "a.tar.gz" gives ".gz", while ".hidden" and "photo" give an empty text.
    return dot > 0 ? fileName.mid(dot) : QString();
}

QUrl PhotoService::pickerStartFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QString PhotoService::shownPhotoPath(const QString &imagePath)
{
    if (!isLocalAbsolutePath(imagePath))
        return {};
    return QFileInfo(imagePath).isFile() ? imagePath : QString();
}

QUrl PhotoService::imageUrl(const QString &path)
{
    if (!isLocalAbsolutePath(path))
        return {};
    // The path as base64url: an image id passes through URL parsing, which would change "%",
    // "#" or "?" in a file name.
    const QByteArray id = path.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The part before the last slash must match the provider name registered in
    // photo_images_qml.cpp, or the engine finds no provider for it.
    return QUrl(QStringLiteral("image://exercise-photo/") + QString::fromLatin1(id));
}

QString PhotoService::pathOfImageId(const QString &id)
{
    // With the abort option a malformed id gives no path at all, instead of one pieced together
    // from the characters that do decode.
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding
                                                                           | QByteArray::AbortOnBase64DecodingErrors);
    const QString path = decoded ? QString::fromUtf8(*decoded) : QString();
    return isLocalAbsolutePath(path) ? path : QString();
}

QImage PhotoService::readImage(const QString &path, const QSize &requestedSize, QString *error)
{
    QFile file;
    QString reason;
    if (!regularfiles::openForReading(file, path, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot read the photo %1: %2").arg(path, reason);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    // The picture is scaled to cover the requested size and keeps its proportions: 4000x2000 for a
    // 200x200 request becomes 400x200. The size has to be set before read() to have an effect.
    if (requestedSize.isValid() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = QStringLiteral("Cannot read the photo %1: %2").arg(path, reader.errorString());
    return image;
}

// Gives nullopt when no picker is set or the user cancels. A failed copy is not a nullopt: the
// Exception from importPhoto() passes through to the caller.
QCoro::Task<std::optional<QString>> PhotoService::pickPhoto()
{
    if (!m_picker)
        co_return std::nullopt;
    const QString picked = co_await m_picker();
    if (picked.isEmpty())
        co_return std::nullopt;
    QString copy = co_await importPhoto(picked);
    co_return copy;
}

QCoro::Task<int> PhotoService::removePhotos(QStringList paths)
{
    // The folder is worked out here, before the switch of thread, and the worker gets its own
    // copies of both arguments.
    const int removed = co_await QtConcurrent::run(removeFrom, photoFolder(), paths);
    co_return removed;
}

QCoro::Task<QString> PhotoService::importPhoto(QString source)
{
    const QString folder = photoFolder();
    const CopyResult result = co_await QtConcurrent::run(copyInto, folder, source);
    if (!result.error.isEmpty())
        throw Exception(result.error);
    co_return result.path;
}

} // namespace liftora
