/*
 * Turns a request for a file into a dialog and the dialog's answer into a local path. choose()
 * prefers the picker when one is set; otherwise showDialog() sends the result of request() to the
 * host, waits, and passes the answer through localPathOf(). A host that is gone gives an empty
 * path.
 */
#include "file_chooser.h"

#include "../navigation/dialog_host.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace liftora {

namespace {
// A free coroutine with its arguments by value: it uses no member of the chooser, which may be
// destroyed while the dialog is open.
QCoro::Task<QString> showDialog(QPointer<DialogHost> host, FileChooserOptions options)
{
    if (!host)
        co_return QString();
    const QVariant answer = co_await host->show(FileChooser::request(options));
    co_return FileChooser::localPathOf(answer);
}
} // namespace

FileChooser::FileChooser(QPointer<DialogHost> host, QObject *parent) : QObject(parent), m_host(std::move(host)) {}

QCoro::Task<QString> FileChooser::choose(FileChooserOptions options)
{
    if (m_picker)
        return m_picker(std::move(options));
    return showDialog(m_host, std::move(options));
}

DialogRequest FileChooser::request(const FileChooserOptions &options)
{
    DialogRequest request;
    request.kind = QStringLiteral("file_chooser");
    request.title = options.title;
    request.data.insert(QStringLiteral("view"),
                        QUrl(QStringLiteral("qrc:/qt/qml/Liftora/core/services/FileChooserDialog.qml")));
    request.data.insert(QStringLiteral("mode"),
                        options.mode == FileChooserOptions::Mode::Save ? QStringLiteral("save") : QStringLiteral("open"));
    request.data.insert(QStringLiteral("title"), options.title);
    request.data.insert(QStringLiteral("nameFilters"), options.nameFilters);
    if (options.folder.isValid())
        request.data.insert(QStringLiteral("folder"), options.folder);
    if (options.mode == FileChooserOptions::Mode::Save && !options.suggestedName.isEmpty()) {
        const QString folder = options.folder.isValid() ? options.folder.toLocalFile() : QDir::homePath();
        request.data.insert(QStringLiteral("selectedFile"),
                            QUrl::fromLocalFile(QDir(folder).filePath(options.suggestedName)));
    }
    return request;
}

QString FileChooser::localPathOf(const QVariant &answer)
{
    if (answer.userType() == QMetaType::QUrl)
        return answer.toUrl().toLocalFile();
    const QString text = answer.toString();
    return text.startsWith(QLatin1String("file:")) ? QUrl(text).toLocalFile() : text;
}

QUrl FileChooser::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that does not exist on disk, hence the isDir() check.
    return QUrl::fromLocalFile(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

} // namespace liftora
