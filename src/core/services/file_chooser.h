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
class PreferencesStore;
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
    // The accepting button's text; empty: the dialog's own (the toolkit's says "Open" even when
    // saving).
    QString acceptLabel;
    // The kind of file ("photo", "backup", "csv"): the dialog opens where a file of this kind was
    // last chosen, while that folder exists, instead of `folder`. Empty remembers nothing.
    QString rememberAs;
};

// The system's file-open and file-save dialogs, shown by the window on behalf of C++ code (the
// exercise photo, backups, the history as CSV). Answers the chosen file's local path, or an
// empty text when the user cancels or no dialog can be built (the window then shows a notice).
class FileChooser : public QObject {
    Q_OBJECT
public:
    using Picker = std::function<QCoro::Task<QString>(FileChooserOptions)>;

    // `preferences` keeps the last folder per kind; it outlives the chooser.
    explicit FileChooser(QPointer<DialogHost> host, PreferencesStore *preferences = nullptr, QObject *parent = nullptr);

    // Tests answer instead of a dialog.
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    QCoro::Task<QString> choose(FileChooserOptions options);

    // The window's request for `options` (view FileChooserDialog.qml).
    static DialogRequest request(const FileChooserOptions &options);
    // The dialog's answer (a URL or its text) as a local path; empty for none.
    static QString localPathOf(const QVariant &answer);
    // The user's documents folder, or the home folder when there is none.
    static QUrl documentsFolder();
    // The preference that holds the last folder of a kind.
    static QString folderKey(const QString &kind);

private:
    QPointer<DialogHost> m_host;
    PreferencesStore *m_preferences = nullptr;
    Picker m_picker;
};

} // namespace liftora
