#pragma once

#include <QCoroTask>
#include <QObject>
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
    // is written (dot included; none gives a bare UUID) and returns the copy's path.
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
    // The address the views load a stored photo from: a full local path naming a regular file.
    // Anything else shows no photo: a path from another machine or a URL, and a pipe or device,
    // whose opening would block the image loader's thread.
    static QUrl shownUrl(const QString &imagePath);

private:
    QString m_documentsFolder;
    FilePicker m_picker;
};

} // namespace liftora
