#pragma once

#include "core/navigation/screen_state.h"
#include "core/services/file_chooser.h"
#include "core/transfer/backup_flow.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The settings screen's "Data" card: the backup of the whole store and its restore, and the
// training history as CSV. One piece of work runs at a time; while it runs the card shows what
// it does and how far it has got (progress < 0: unknown), and the buttons wait.
//
// The CSV buttons stay dimmed while `historyCsvAvailable` is false; whoever handles them sets
// it and listens to `historyCsvExportRequested` / `historyCsvImportRequested`, using
// `chooseFile` and the work state below like the backup does.
class DataCardState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY workChanged)
    Q_PROPERTY(QString busyText READ busyText NOTIFY workChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool cancellable READ cancellable NOTIFY workChanged)
    Q_PROPERTY(bool historyCsvAvailable READ historyCsvAvailable WRITE setHistoryCsvAvailable NOTIFY
                   historyCsvAvailableChanged)

public:
    explicit DataCardState(QObject *parent = nullptr);
    ~DataCardState() override;

    bool busy() const { return m_busy; }
    QString busyText() const { return m_busyText; }
    double progress() const { return m_progress; }
    bool cancellable() const { return m_cancellable; }
    bool historyCsvAvailable() const { return m_historyCsvAvailable; }
    void setHistoryCsvAvailable(bool available);

    // The buttons; each runs without being waited for and reports with a notice. Export asks
    // where (the save dialog) and, for an existing file that is not a backup, whether to replace
    // it; restore asks which file, shows what each mode (merge or back to the backup) would do
    // and asks which one.
    Q_INVOKABLE void exportBackup();
    Q_INVOKABLE void restoreBackup();
    Q_INVOKABLE void exportHistoryCsv();
    Q_INVOKABLE void importHistoryCsv();
    // The cancel button of cancellable work.
    Q_INVOKABLE void cancel();

    // The system file dialog; an empty text when cancelled.
    QCoro::Task<QString> chooseFile(FileChooserOptions options);
    // Work under way: what the card says, whether it can be cancelled, how far it is (0..1).
    // beginWork refuses (false) while other work runs.
    bool beginWork(const QString &text, bool cancellable = false);
    void setProgress(double progress);
    void endWork();
    // While work runs: its progress in thousandths, shown every 100 ms.
    void followProgress(transfer::Progress progress);

    // Hooks that show the backup's work on this card.
    transfer::WorkView workView();

Q_SIGNALS:
    void workChanged();
    void progressChanged();
    void historyCsvAvailableChanged();
    void historyCsvExportRequested();
    void historyCsvImportRequested();
    void cancelRequested();

private:
    bool m_busy = false;
    QString m_busyText;
    double m_progress = -1;
    bool m_cancellable = false;
    bool m_historyCsvAvailable = false;
    transfer::Progress m_followed;
    QTimer m_progressTimer;
};

} // namespace liftora
