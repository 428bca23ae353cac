/*
 * Asks the user for a file through the window's dialog host and turns the answer into a local
 * path. choose() puts in the remembered folder, then takes the path from the picker if one is set,
 * or else from showDialog(), which uses request() and localPathOf(). When a kind is remembered,
 * rememberFolder() wraps that task and stores the folder afterwards. An empty path means no choice
 * and leaves the stored folder as it was.
 */
#include "file_chooser.h"

#include "../common/exception.h"
#include "../navigation/dialog_host.h"
#include "../providers/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace liftora {

Q_LOGGING_CATEGORY(lcFileChooser, "liftora.files")

namespace {
// Keeps the folder of the chosen file for the next dialog of its kind.
QCoro::Task<QString> rememberFolder(QCoro::Task<QString> choosing, PreferencesStore *preferences, QString key)
{
    // `preferences` is used only after this wait, so the store must live until the dialog has been
    // answered.
    const QString chosen = co_await std::move(choosing);
    if (!chosen.isEmpty() && preferences) {
        try {
            preferences->set(key, QFileInfo(chosen).absolutePath());
        } catch (const Exception &e) {
            // The dialog merely opens in its usual folder next time.
            qCWarning(lcFileChooser) << "the folder could not be remembered:" << e.message();
        }
    }
    co_return chosen;
}

// Both arguments are taken by value: choose() returns while the dialog is still open, and a
// reference to its options would then dangle.
QCoro::Task<QString> showDialog(QPointer<DialogHost> host, FileChooserOptions options)
{
    if (!host)
        co_return QString();
    const QVariant answer = co_await host->show(FileChooser::request(options));
    co_return FileChooser::localPathOf(answer);
}
} // namespace

FileChooser::FileChooser(QPointer<DialogHost> host, PreferencesStore *preferences, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_preferences(preferences)
{}

QString FileChooser::folderKey(const QString &kind)
{
    return QStringLiteral("last_folder_") + kind;
}

// Not a coroutine itself: the folder lookup runs during the call, and the caller gets the inner
// task, wrapped or as it is.
QCoro::Task<QString> FileChooser::choose(FileChooserOptions options)
{
    const bool remember = !options.rememberAs.isEmpty() && m_preferences;
    if (remember) {
        const std::optional<QString> last = m_preferences->get(folderKey(options.rememberAs));
        // A folder removed or unmounted since is not offered.
        if (last && !last->isEmpty() && QFileInfo(*last).isDir())
            options.folder = QUrl::fromLocalFile(*last);
    }
    // Worked out before `options` is moved from on the next line, after which `rememberAs` can no
    // longer be relied on.
    const QString key = remember ? folderKey(options.rememberAs) : QString();
    QCoro::Task<QString> choosing = m_picker ? m_picker(std::move(options)) : showDialog(m_host, std::move(options));
    if (!remember)
        return choosing;
    return rememberFolder(std::move(choosing), m_preferences, key);
}

DialogRequest FileChooser::request(const FileChooserOptions &options)
{
    DialogRequest request;
    request.kind = QStringLiteral("file_chooser");
    request.title = options.title;
    request.data.insert(QStringLiteral("view"),
                        QUrl(QStringLiteral("qrc:/qt/qml/Liftora/core/services/FileChooserDialog.qml")));
    request.data.insert(QStringLiteral("mode"), options.mode == FileChooserOptions::Mode::Save
                                                    ? QStringLiteral("save")
                                                    : QStringLiteral("open"));
    request.data.insert(QStringLiteral("title"), options.title);
    request.data.insert(QStringLiteral("nameFilters"), options.nameFilters);
    if (!options.acceptLabel.isEmpty())
        request.data.insert(QStringLiteral("acceptLabel"), options.acceptLabel);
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
    // The system may name a documents folder that does not exist, so the name alone is not enough.
    return QUrl::fromLocalFile(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

} // namespace liftora
