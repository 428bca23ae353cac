#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace liftora {

// Exercise photos: the user picks an image file, and a copy of it goes into "exercise_photos"
// in the documents folder, so the exercise keeps its photo when the original moves.
class PhotoService : public QObject {
    Q_OBJECT
public:
    // Shows the system's file-open dialog for one image file; an empty text when cancelled.
    using FilePicker = std::function<QCoro::Task<QString>()>;

    explicit PhotoService(QString documentsFolder, QObject *parent = nullptr);

    void setFilePicker(FilePicker picker) { m_picker = std::move(picker); }
    QString photoFolder() const;

    // The path of the copy, or nothing when the user picked nothing. Throws when the copy fails.
    QCoro::Task<std::optional<QString>> pickPhoto();

    // Copies `source` into the photo folder under a new UUID plus the source's extension as it
    // is written (dot included; none gives a bare UUID) and returns the copy's path. Only a
    // regular file is copied; the copy is owner-only from its creation.
    QCoro::Task<QString> importPhoto(QString source);

    // Removes the files among `paths` that lie in the photo folder itself (a link there goes,
    // never what it points to); any other path is left alone, whatever it names. A file that
    // cannot be removed is logged and skipped. Gives how many went.
    QCoro::Task<int> removePhotos(QStringList paths);

    // The extension of a file name as written, dot included; empty when it has none.
    static QString extensionOf(const QString &fileName);
    // Where the file-open dialog starts: the user's pictures folder, or the home folder when
    // there is none.
    static QUrl pickerStartFolder();
    // The stored path when it names a local regular file, else empty: a list shows no photo for a
    // path from another machine, a URL, or a pipe or device that is never opened.
    static QString shownPhotoPath(const QString &imagePath);

    // The address the window loads the photo at `path` from ("image://exercise-photo/..."), served
    // by PhotoImages; empty for a path that is not a local absolute one (a pulled share, a URL).
    // Only that provider reads photos, and only regular files, so a named pipe or a device behind
    // a stored path never blocks the window's image thread.
    static QUrl imageUrl(const QString &path);
    // The path an image id of imageUrl() names; empty for any other id.
    static QString pathOfImageId(const QString &id);
    // The picture at `path` scaled to fit `requestedSize` when that is valid; a null image with
    // the reason in `error` when it is not a regular file or cannot be decoded. Never blocks on
    // a pipe or a device.
    static QImage readImage(const QString &path, const QSize &requestedSize, QString *error = nullptr);

private:
    QString m_documentsFolder;
    FilePicker m_picker;
};

} // namespace liftora
