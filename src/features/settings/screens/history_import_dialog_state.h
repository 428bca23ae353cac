#pragma once

#include "core/transfer/history_csv_store.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

class AppScope;

// The import dialog of a history CSV: first the preview (counts, the exercises that will be
// created, the lines that cannot be read), then, after "Import", the progress with a cancel. It
// lives while the dialog is open and until its import has ended; the result is a notice.
class HistoryImportDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the settings screen")
    Q_PROPERTY(bool importing READ importing NOTIFY stageChanged)
    Q_PROPERTY(bool canImport READ canImport NOTIFY stageChanged)
    Q_PROPERTY(QString fileName READ fileName CONSTANT)
    // Label and value rows of the counts, in the window's language.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY textsChanged)
    Q_PROPERTY(QStringList newExercises READ newExercises CONSTANT)
    Q_PROPERTY(int newExerciseCount READ newExerciseCount CONSTANT)
    // "Line 3: The date … cannot be read." (at most kShownProblems of them) and how many there are.
    Q_PROPERTY(QStringList problems READ problems CONSTANT)
    Q_PROPERTY(int problemCount READ problemCount CONSTANT)
    // Why Import is not offered, or empty.
    Q_PROPERTY(QString hint READ hint NOTIFY textsChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)

public:
    static constexpr int kShownProblems = 100;
    static constexpr int kShownNewExercises = 60;

    HistoryImportDialogState(AppScope *scope, QString path, std::shared_ptr<const transfer::ParsedHistory> parsed,
                             transfer::HistoryImportPreview preview, QObject *parent = nullptr);
    ~HistoryImportDialogState() override;

    bool importing() const { return m_importing; }
    bool canImport() const;
    QString fileName() const;
    QVariantList counts() const;
    QStringList newExercises() const;
    int newExerciseCount() const { return int(m_preview.newExercises.size()); }
    QStringList problems() const;
    int problemCount() const { return int(m_preview.problems.size()); }
    QString hint() const;
    double progress() const;
    QString progressText() const;
    const transfer::HistoryImportPreview &preview() const { return m_preview; }

    // Import (the button, Enter): runs the import; the dialog shows its progress.
    Q_INVOKABLE void startImport();
    // Cancel (the button, Escape): closes the preview; during the import asks it to stop, and the
    // dialog closes once the store has rolled it back.
    Q_INVOKABLE void cancel();
    // The window closed the dialog (a tap outside): as Cancel, and the state goes once its import
    // has ended.
    void dialogClosed();

    // The texts of the result notices, in the window's language.
    static QString importedNotice(const transfer::HistoryImportResult &result);
    static QString cancelledNotice();
    static QString failedNotice(const QString &reason);

Q_SIGNALS:
    void stageChanged();
    void textsChanged();
    void progressChanged();
    // The import has ended (stored, cancelled or failed); the notice is shown.
    void finished();

private:
    static QCoro::Task<void> runImport(QPointer<HistoryImportDialogState> self);
    void closeDialog();

    QPointer<AppScope> m_scope;
    QString m_path;
    std::shared_ptr<const transfer::ParsedHistory> m_parsed;
    transfer::HistoryImportPreview m_preview;
    std::shared_ptr<transfer::ImportControl> m_control;
    QTimer m_progressTimer;
    bool m_importing = false;
    bool m_dialogClosed = false;
};

} // namespace liftora
