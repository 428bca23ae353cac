#include "photo_service.h"

#include "../common/exception.h"
#include "../security/outside_addresses.h"
#include "../security/owner_only.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcPhotos, "liftora.photos")

struct CopyResult {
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
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         PhotoService::extensionOf(QFileInfo(source).fileName());
    const QString target = QDir(folder).filePath(name);
    QFile file(source);
    if (!file.copy(target))
        return {{}, QStringLiteral("Cannot copy the photo: %1").arg(file.errorString())};
    // A copy takes the original's mode; in the owner-only folder it is the owner's alone anyway.
    owneronly::narrowFile(target);
    return {target, {}};
}
// Runs on a pool thread. Paths come from the store, which a backup or a pull may have filled:
// only a name directly in the photo folder counts as one of ours.
int removeFrom(const QString &folder, const QStringList &paths)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return 0;
    int removed = 0;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (!file.isAbsolute() || file.fileName().isEmpty() || file.fileName() == QLatin1String("..") ||
            QFileInfo(file.absolutePath()).canonicalFilePath() != canonicalFolder)
            continue;
        if (!file.isSymLink() && !file.isFile())
            continue; // gone already, or a folder
        QFile photo(file.absoluteFilePath());
        if (photo.remove())
            ++removed;
        else
            qCWarning(lcPhotos).noquote() << "Could not remove the photo" << file.fileName() << ":" << photo.errorString();
    }
    return removed;
}
} // namespace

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
    return dot > 0 ? fileName.mid(dot) : QString();
}

QUrl PhotoService::pickerStartFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    return QUrl::fromLocalFile(folder);
}

QUrl PhotoService::shownUrl(const QString &imagePath)
{
    if (!isLocalAbsolutePath(imagePath))
        return {};
    const QFileInfo info(imagePath);
    return info.isFile() ? QUrl::fromLocalFile(imagePath) : QUrl();
}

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
