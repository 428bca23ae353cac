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
    // "Strong", "Hevy", ... and "5 Mar 2024 – 9 Mar 2024", in the window's language.
    Q_PROPERTY(QString formatText READ formatText CONSTANT)
    Q_PROPERTY(QString dateRange READ dateRange NOTIFY textsChanged)
    // The units a file leaves open: asked, preselected from the preferences.
    Q_PROPERTY(bool asksWeightUnit READ asksWeightUnit CONSTANT)
    Q_PROPERTY(bool asksDistanceUnit READ asksDistanceUnit CONSTANT)
    Q_PROPERTY(QString weightUnit READ weightUnit WRITE setWeightUnit NOTIFY unitsChanged)
    Q_PROPERTY(QString distanceUnit READ distanceUnit WRITE setDistanceUnit NOTIFY unitsChanged)
    // What the file holds that the history will not keep, a sentence each.
    Q_PROPERTY(QStringList notKept READ notKept NOTIFY textsChanged)
    // "Import", or "Import the 3 readable workouts" when some lines cannot be read.
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY textsChanged)
    // Label and value rows of the counts, in the window's language.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY textsChanged)
    Q_PROPERTY(QStringList newExercises READ newExercises NOTIFY textsChanged)
    Q_PROPERTY(int newExerciseCount READ newExerciseCount NOTIFY textsChanged)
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
    // The units that ask preselects: the preferences' kg/lbs and km/mi/m.
    static QString preferredWeightUnit(AppScope *scope);
    static QString preferredDistanceUnit(AppScope *scope);
    // The import's reading of the file with the chosen units.
    static transfer::ImportOptions optionsFor(const QString &weightUnit, const QString &distanceUnit);
    ~HistoryImportDialogState() override;

    bool importing() const { return m_importing; }
    bool canImport() const;
    QString fileName() const;
    QString formatText() const;
    QString dateRange() const;
    bool asksWeightUnit() const { return m_preview.weightUnitMissing; }
    bool asksDistanceUnit() const { return m_preview.distanceUnitMissing; }
    QString weightUnit() const { return m_weightUnit; }
    QString distanceUnit() const { return m_distanceUnit; }
    // A change previews again: what is already there may depend on the unit.
    void setWeightUnit(const QString &unit);
    void setDistanceUnit(const QString &unit);
    QStringList notKept() const;
    QString confirmLabel() const;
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
    void unitsChanged();
    void progressChanged();
    // The import has ended (stored, cancelled or failed); the notice is shown.
    void finished();

private:
    static QCoro::Task<void> runImport(QPointer<HistoryImportDialogState> self);
    static QCoro::Task<void> previewAgain(QPointer<HistoryImportDialogState> self);
    void closeDialog();

    QPointer<AppScope> m_scope;
    QString m_path;
    std::shared_ptr<const transfer::ParsedHistory> m_parsed;
    transfer::HistoryImportPreview m_preview;
    std::shared_ptr<transfer::ImportControl> m_control;
    QTimer m_progressTimer;
    QString m_weightUnit = QStringLiteral("kg");
    QString m_distanceUnit = QStringLiteral("km");
    int m_previewRun = 0; // the latest preview wins
    bool m_importing = false;
    bool m_dialogClosed = false;
};

} // namespace liftora
