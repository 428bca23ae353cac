#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace liftora {

class DialogHost;
struct DialogRequest;

// What the system file dialog is asked for: a file to open or a place to save one.
struct FileChooserOptions {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    // As the dialog shows them: "Liftora backup (*.liftora.json)".
    QStringList nameFilters;
    // Where the dialog starts; empty lets the dialog choose.
    QUrl folder;
    // Save only: the file name offered in `folder`.
    QString suggestedName;
};

// The system's file-open and file-save dialogs, shown by the window on behalf of C++ code (the
// exercise photo, backups, the history as CSV). Answers the chosen file's local path, or an
// empty text when the user cancels or no dialog can be built (the window then shows a notice).
class FileChooser : public QObject {
    Q_OBJECT
public:
    using Picker = std::function<QCoro::Task<QString>(FileChooserOptions)>;

    explicit FileChooser(QPointer<DialogHost> host, QObject *parent = nullptr);

    // Tests answer instead of a dialog.
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    QCoro::Task<QString> choose(FileChooserOptions options);

    // The window's request for `options` (view FileChooserDialog.qml).
    static DialogRequest request(const FileChooserOptions &options);
    // The dialog's answer (a URL or its text) as a local path; empty for none.
    static QString localPathOf(const QVariant &answer);
    // The user's documents folder, or the home folder when there is none.
    static QUrl documentsFolder();

private:
    QPointer<DialogHost> m_host;
    Picker m_picker;
};

} // namespace liftora
