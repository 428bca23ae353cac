/*
 * Holds the state behind the import dialog: it turns a file's preview into texts and rows, runs
 * the import and reports how it ended. startImport() sets the running flag and the shared control,
 * then launches runImport(), which holds the state weakly because the import may outlast it.
 * Meanwhile progress is read from the control on a timer, and a cancel or a close only sets its
 * flag. At the end runImport() shows the notice and either dismisses the dialog or deletes the
 * state.
 */
#include "history_import_dialog_state.h"

#include "core/common/exception.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

namespace liftora {

Q_LOGGING_CATEGORY(lcHistoryImport, "liftora.transfer")

namespace {

// Must equal the first argument of each QT_TRANSLATE_NOOP below: the macro files the text under
// that context, and translate() falls back to the untranslated text when the context differs.
constexpr const char *kContext = "HistoryCsv";
QString translated(const char *text) { return QCoreApplication::translate(kContext, text); }

QVariantMap countRow(const char *label, int value)
{
    return {{QStringLiteral("label"), translated(label)}, {QStringLiteral("value"), QString::number(value)}};
}

} // namespace

HistoryImportDialogState::HistoryImportDialogState(AppScope *scope, QString path,
                                                   std::shared_ptr<const transfer::ParsedHistory> parsed,
                                                   transfer::HistoryImportPreview preview, QObject *parent)
    : QObject(parent), m_scope(scope), m_path(std::move(path)), m_parsed(std::move(parsed)),
      m_preview(std::move(preview))
{
    // The worker counts as it writes; the bar reads the count a few times a second.
    m_progressTimer.setInterval(50);
    connect(&m_progressTimer, &QTimer::timeout, this, &HistoryImportDialogState::progressChanged);
}

HistoryImportDialogState::~HistoryImportDialogState()
{
    // A state going while its import runs (the window closing) stops it; nothing is kept.
    if (m_control)
        m_control->cancelRequested = true;
    transfer::releaseOnPool(m_parsed);
}

bool HistoryImportDialogState::canImport() const
{
    // One unreadable line blocks the whole file, and so does a lack of anything new: 12 workouts
    // with 5 already present can be imported, 12 with 12 present cannot.
    return !m_importing && m_preview.problems.isEmpty() && m_preview.workouts > m_preview.workoutsAlreadyPresent;
}

QString HistoryImportDialogState::fileName() const { return QFileInfo(m_path).fileName(); }

QVariantList HistoryImportDialogState::counts() const
{
    QVariantList rows{countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Workouts"), m_preview.workouts),
                      countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Sets"), m_preview.sets),
                      countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Exercises"), m_preview.exercises)};
    if (m_preview.workoutsAlreadyPresent > 0)
        rows << countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Workouts already in your history (skipped)"),
                         m_preview.workoutsAlreadyPresent);
    return rows;
}

QStringList HistoryImportDialogState::newExercises() const
{
    // With 75 new exercises this gives 60 names and "and 15 more"; mid() returns the whole list
    // when it is shorter.
    QStringList names = m_preview.newExercises.mid(0, kShownNewExercises);
    if (m_preview.newExercises.size() > kShownNewExercises)
        names << translated(QT_TRANSLATE_NOOP("HistoryCsv", "and %1 more"))
                     .arg(m_preview.newExercises.size() - kShownNewExercises);
    return names;
}

QStringList HistoryImportDialogState::problems() const
{
    QStringList lines;
    // The line number is put in before the reason, so a "%1" inside the reason stays as it is. 130
    // problems give 100 lines and "and 30 more".
    const QString form = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Line %1: %2"));
    for (qsizetype i = 0; i < m_preview.problems.size() && i < kShownProblems; ++i)
        lines << form.arg(m_preview.problems[i].line).arg(m_preview.problems[i].reason);
    if (m_preview.problems.size() > kShownProblems)
        lines << translated(QT_TRANSLATE_NOOP("HistoryCsv", "and %1 more"))
                     .arg(m_preview.problems.size() - kShownProblems);
    return lines;
}

QString HistoryImportDialogState::hint() const
{
    // The same two tests as in canImport(), so a preview without a hint can be imported as long as
    // no import runs.
    if (!m_preview.problems.isEmpty())
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Nothing can be imported until these lines are fixed in "
                                                          "the file."));
    if (m_preview.workouts <= m_preview.workoutsAlreadyPresent)
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Everything in this file is already in your history."));
    return {};
}

double HistoryImportDialogState::progress() const
{
    // No control exists before the import starts, and a total of 0 would divide by zero; 150 of
    // 600 sets give 0.25.
    if (!m_control || m_control->setsTotal.load() <= 0)
        return 0;
    return double(m_control->setsDone.load()) / double(m_control->setsTotal.load());
}

QString HistoryImportDialogState::progressText() const
{
    const qint64 total = m_control ? m_control->setsTotal.load() : 0;
    const qint64 done = m_control ? m_control->setsDone.load() : 0;
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "%1 of %2 sets")).arg(done).arg(total);
}

QString HistoryImportDialogState::importedNotice(const transfer::HistoryImportResult &result)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv",
                                        "History imported: %1 workouts, %2 sets, %3 new exercises; %4 workouts were "
                                        "already there."))
        .arg(result.workoutsAdded)
        .arg(result.setsAdded)
        .arg(result.exercisesCreated)
        .arg(result.workoutsSkipped);
}

QString HistoryImportDialogState::cancelledNotice()
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Import cancelled; nothing was changed."));
}

QString HistoryImportDialogState::failedNotice(const QString &reason)
{
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Import failed: %1")).arg(reason);
}

void HistoryImportDialogState::startImport()
{
    if (!canImport() || !m_scope)
        return;
    // Flag and control are set before the task starts, because the coroutine runs at once up to
    // its first suspension and needs both; a second Enter finds canImport() false. With 400 sets,
    // 150 of them already present, the total starts at 250.
    m_importing = true;
    m_control = std::make_shared<transfer::ImportControl>();
    // What the preview counted, until the worker has counted again inside its transaction.
    m_control->setsTotal = m_preview.sets - m_preview.setsAlreadyPresent;
    m_progressTimer.start();
    Q_EMIT stageChanged();
    Q_EMIT progressChanged();
    auto task = runImport(this);
    Q_UNUSED(task)
}

void HistoryImportDialogState::cancel()
{
    if (m_importing) {
        // m_control exists whenever m_importing is true; closing the dialog is left to
        // runImport().
        m_control->cancelRequested = true;
        return;
    }
    closeDialog();
}

void HistoryImportDialogState::dialogClosed()
{
    m_dialogClosed = true;
    if (m_importing)
        m_control->cancelRequested = true;
    else
        deleteLater();
}

void HistoryImportDialogState::closeDialog()
{
    if (m_dialogClosed || !m_scope)
        return;
    DialogHost *dialogs = m_scope->dialogHost();
    // Another dialog may be showing by now, so only the one whose data carries this state is
    // dismissed.
    if (dialogs->isOpen() &&
        dialogs->current().value(QStringLiteral("data")).toMap().value(QStringLiteral("state")).value<QObject *>() == this)
        dialogs->dismiss();
}

QCoro::Task<void> HistoryImportDialogState::runImport(QPointer<HistoryImportDialogState> self)
{
    // Kept apart from self, so the notice can still be shown when the state is destroyed during
    // the wait.
    QPointer<AppScope> scope = self->m_scope;
    QString notice;
    bool success = false;
    try {
        auto importing = transfer::importHistoryCsv(scope->databaseProvider(), self->m_parsed, self->m_control);
        const transfer::HistoryImportResult result = co_await std::move(importing);
        notice = importedNotice(result);
        success = true;
    } catch (const transfer::ImportCancelled &) {
        notice = cancelledNotice();
    } catch (const Exception &e) {
        notice = failedNotice(e.message());
    } catch (...) {
        notice = failedNotice(describeException(std::current_exception()));
    }
    qCInfo(lcHistoryImport).noquote() << "history import:" << notice;
    if (scope)
        success ? scope->noticeHost()->success(notice) : scope->noticeHost()->warning(notice);
    if (!self)
        co_return;
    self->m_importing = false;
    self->m_progressTimer.stop();
    // One last reading, since the timer's latest tick may lie before the final count.
    Q_EMIT self->progressChanged();
    Q_EMIT self->finished();
    // If the window closed the dialog first, dialogClosed() left the deletion to this point;
    // otherwise the dialog is dismissed here.
    if (self->m_dialogClosed)
        self->deleteLater();
    else
        self->closeDialog();
}

} // namespace liftora
