/*
 * Holds what the import dialog of a history file shows, and runs its import. It is built with a
 * file already parsed and a preview already counted, and its text getters turn that preview into
 * translated lines. A change of unit goes through previewAgain, which counts anew and replaces the
 * preview. startImport hands over to runImport, which awaits the transfer, shows a notice and then
 * closes the dialog or deletes the state. The import control is shared with the transfer: the
 * counts come back through it and cancel requests go out through it.
 */
#include "history_import_dialog_state.h"

#include "core/common/exception.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"
#include "core/constants/exercise_type.h"
#include "core/constants/intensity_unit.h"
#include "core/l10n/language_controller.h"
#include "core/providers/workout_settings.h"
#include "core/transfer/history_csv_transfer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>

namespace liftora {

// Defined outside the unnamed namespace, because import_library_lookup.cpp declares the same
// category and links to this definition.
Q_LOGGING_CATEGORY(lcHistoryImport, "liftora.transfer")

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP marks below; a text marked under another
// context would show untranslated.
constexpr const char *kContext = "HistoryCsv";
QString translated(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

QVariantMap countRow(const char *label, int value)
{
    return {{QStringLiteral("label"), translated(label)}, {QStringLiteral("value"), QString::number(value)}};
}

} // namespace

// Without a scope the units keep their defaults, kg and km, and no preview can be run again.
HistoryImportDialogState::HistoryImportDialogState(AppScope *scope, QString path,
                                                   std::shared_ptr<const transfer::ParsedHistory> parsed,
                                                   transfer::HistoryImportPreview preview, QObject *parent)
    : QObject(parent), m_scope(scope), m_path(std::move(path)), m_parsed(std::move(parsed)),
      m_preview(std::move(preview))
{
    if (scope) {
        m_weightUnit = preferredWeightUnit(scope);
        m_distanceUnit = preferredDistanceUnit(scope);
    }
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

// A preview with 12 workouts of which 9 are present can be imported, one with 12 of 12 cannot.
// False during an import too, which keeps startImport from running twice.
bool HistoryImportDialogState::canImport() const
{
    return !m_importing && m_preview.workouts > m_preview.workoutsAlreadyPresent;
}

QString HistoryImportDialogState::fileName() const
{
    return QFileInfo(m_path).fileName();
}

QString HistoryImportDialogState::preferredWeightUnit(AppScope *scope)
{
    return scope->workoutSettingsProvider()->settingsOrDefaults().weightUnit == WeightUnit::lbs ? QStringLiteral("lbs")
                                                                                                : QStringLiteral("kg");
}

QString HistoryImportDialogState::preferredDistanceUnit(AppScope *scope)
{
    // Feet go with miles. Kilometres leave the switch for the return below, as would a value no
    // case names.
    switch (scope->workoutSettingsProvider()->settingsOrDefaults().distanceUnit) {
    case DistanceUnit::miles:
    case DistanceUnit::feet:
        return QStringLiteral("mi");
    case DistanceUnit::meters:
        return QStringLiteral("m");
    case DistanceUnit::km:
        break;
    }
    return QStringLiteral("km");
}

// Preview and import both take their options from here, so that what was counted and what is
// stored rest on the same units. "lbs" gets the pound factor; any other weight text counts as
// kilograms, factor 1.0.
transfer::ImportOptions HistoryImportDialogState::optionsFor(const QString &weightUnit, const QString &distanceUnit)
{
    transfer::ImportOptions options;
    options.kilogramsPerWeightUnit = weightUnit == QLatin1String("lbs") ? transfer::kKilogramsPerPound : 1.0;
    // A name metresPerUnit does not know counts as kilometres, 1000 metres each; setDistanceUnit
    // refuses such names beforehand.
    options.metresPerDistanceUnit = transfer::metresPerUnit(distanceUnit).value_or(1000.0);
    // The dialog offers the readable workouts only once the user has seen the lines that are not.
    options.skipUnreadable = true;
    return options;
}

// A format id without a branch of its own ends at the last return, so a new foreign format needs a
// branch here or it is shown as a Liftora file.
QString HistoryImportDialogState::formatText() const
{
    if (m_preview.format == QLatin1String("strong"))
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Strong export"));
    if (m_preview.format == QLatin1String("strong_legacy"))
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Strong export (older layout)"));
    if (m_preview.format == QLatin1String("hevy"))
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Hevy export"));
    if (m_preview.format == QLatin1String("fitnotes"))
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "FitNotes export"));
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Liftora history CSV"));
}

QString HistoryImportDialogState::dateRange() const
{
    if (!m_preview.firstWorkout || !m_preview.lastWorkout)
        return {};
    const QLocale locale(m_scope ? m_scope->languageController()->localizations().localeName() : QStringLiteral("en"));
    // The day is taken after the change to local time: a workout at 23:30 UTC shows the next day's
    // date in a zone one hour ahead.
    const auto shown = [&](const QDateTime &at) {
        return locale.toString(at.toLocalTime().date(), QLocale::ShortFormat);
    };
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "From %1 to %2"))
        .arg(shown(*m_preview.firstWorkout), shown(*m_preview.lastWorkout));
}

void HistoryImportDialogState::setWeightUnit(const QString &unit)
{
    // An unchanged unit returns here too, so setting the same value again emits nothing and counts
    // nothing.
    if (unit == m_weightUnit || (unit != QLatin1String("kg") && unit != QLatin1String("lbs")))
        return;
    m_weightUnit = unit;
    Q_EMIT unitsChanged();
    // The coroutine runs on when the local task object goes at the end of this method; its result
    // comes back through the signals.
    auto task = previewAgain(this);
    Q_UNUSED(task)
}

void HistoryImportDialogState::setDistanceUnit(const QString &unit)
{
    if (unit == m_distanceUnit || !transfer::metresPerUnit(unit))
        return;
    m_distanceUnit = unit;
    Q_EMIT unitsChanged();
    auto task = previewAgain(this);
    Q_UNUSED(task)
}

// Takes a QPointer and no `this`, because the state can be deleted while the preview is being
// counted. `self` is not checked at the start: the setters call this on a living object, and the
// part before the first co_await runs at once.
QCoro::Task<void> HistoryImportDialogState::previewAgain(QPointer<HistoryImportDialogState> self)
{
    if (!self->m_scope || !self->m_parsed || self->m_importing)
        co_return;
    // Changing to lbs and back quickly gives runs 1 and 2. When run 1 returns it finds
    // m_previewRun at 2 and drops its counts, whichever of the two ends first.
    const int run = ++self->m_previewRun;
    try {
        transfer::ImportOptions options = optionsFor(self->m_weightUnit, self->m_distanceUnit);
        options.library = self->m_library;
        auto previewing = transfer::previewHistoryCsv(self->m_scope->databaseProvider(), self->m_parsed, options);
        transfer::HistoryImportPreview preview = co_await std::move(previewing);
        if (!self || run != self->m_previewRun)
            co_return;
        self->m_preview = std::move(preview);
        Q_EMIT self->textsChanged();
        Q_EMIT self->stageChanged();
    } catch (const Exception &e) {
        // The earlier preview stays on display; the failure goes to the log alone.
        qCWarning(lcHistoryImport).noquote() << "previewing again failed:" << e.message();
    }
}

QStringList HistoryImportDialogState::notKept() const
{
    QStringList out;
    if (m_preview.restRowsSkipped > 0)
        out << translated(
                   QT_TRANSLATE_NOOP("HistoryCsv", "Rest timer rows passed over (they are pauses, not sets): %1"))
                   .arg(m_preview.restRowsSkipped);
    // arg() fills the lowest open number first, so the sets go in before the groups: 3 groups with
    // 8 sets read "(their 8 sets are imported one by one): 3".
    if (m_preview.supersetGroups > 0)
        out << translated(QT_TRANSLATE_NOOP("HistoryCsv",
                                            "Superset groups, not kept (their %1 sets are imported one by one): %2"))
                   .arg(m_preview.setsInSupersets)
                   .arg(m_preview.supersetGroups);
    if (m_preview.categories > 0)
        out << translated(QT_TRANSLATE_NOOP("HistoryCsv", "Exercise categories, not kept: %1"))
                   .arg(m_preview.categories);
    return out;
}

// The number leaves out the workouts already present: 10 readable ones with 4 of them stored
// before give "Import the 6 readable workouts".
QString HistoryImportDialogState::confirmLabel() const
{
    if (m_preview.problems.isEmpty())
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Import"));
    return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Import the %1 readable workouts"))
        .arg(m_preview.workouts - m_preview.workoutsAlreadyPresent);
}

// The workouts row is the total, including those already present; the extra row tells how many of
// them are skipped.
QVariantList HistoryImportDialogState::counts() const
{
    QVariantList rows{
        countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Workouts"), m_preview.workouts),
        countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Sets"), m_preview.sets),
        countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Exercises"), m_preview.exercises),
        countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Exercises already in your catalogue"), m_preview.exercisesMatched)};
    if (m_preview.workoutsAlreadyPresent > 0)
        rows << countRow(QT_TRANSLATE_NOOP("HistoryCsv", "Workouts already in your history (skipped)"),
                         m_preview.workoutsAlreadyPresent);
    return rows;
}

QStringList HistoryImportDialogState::newExercises() const
{
    // Each with the type and load it gets: "Plank (Timer, Bodyweight)".
    const AppLocalizations l10n = m_scope ? m_scope->languageController()->localizations() : AppLocalizations();
    const QString form = translated(QT_TRANSLATE_NOOP("HistoryCsv", "%1 (%2, %3)"));
    // A name the library knows becomes its entry: the list says which file name it stands for.
    const QString fromLibrary = translated(QT_TRANSLATE_NOOP("HistoryCsv", "%1 (from the library for “%2”: %3, %4)"));
    QStringList names;
    for (qsizetype i = 0; i < m_preview.created.size() && i < kShownNewExercises; ++i) {
        const transfer::NewExercise &made = m_preview.created[i];
        const QString type = localizedName(exerciseTypeFromCode(made.type), l10n);
        const QString unit = localizedName(loadUnitFromCode(made.intensityUnit), l10n);
        // A difference in case alone is no renaming: "bench press" becoming "Bench Press" is
        // listed in the short form.
        const bool renamed = made.libraryId && made.name.compare(made.importedName, Qt::CaseInsensitive) != 0;
        // One arg() call with all texts fills the places in a single pass, so a "%1" inside an
        // exercise name stays as it is.
        names << (renamed ? fromLibrary.arg(made.name, made.importedName, type, unit)
                          : form.arg(made.name, type, unit));
    }
    // The rest is counted from newExercises while the loop walks `created`, so the sum fits when
    // both lists have the same length: 75 entries give 60 lines and "and 15 more".
    if (m_preview.newExercises.size() > kShownNewExercises)
        names << translated(QT_TRANSLATE_NOOP("HistoryCsv", "and %1 more"))
                     .arg(m_preview.newExercises.size() - kShownNewExercises);
    return names;
}

QStringList HistoryImportDialogState::problems() const
{
    QStringList lines;
    const QString form = translated(QT_TRANSLATE_NOOP("HistoryCsv", "Line %1: %2"));
    // The reason goes in after the line number, so percent signs in it are not taken for places.
    for (qsizetype i = 0; i < m_preview.problems.size() && i < kShownProblems; ++i)
        lines << form.arg(m_preview.problems[i].line).arg(m_preview.problems[i].reason);
    if (m_preview.problems.size() > kShownProblems)
        lines << translated(QT_TRANSLATE_NOOP("HistoryCsv", "and %1 more"))
                     .arg(m_preview.problems.size() - kShownProblems);
    return lines;
}

// Unreadable lines come first: their hint is shown even if all the readable workouts are already
// present.
QString HistoryImportDialogState::hint() const
{
    if (!m_preview.problems.isEmpty())
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "These lines are left out; the rest can be imported."));
    if (m_preview.workouts <= m_preview.workoutsAlreadyPresent)
        return translated(QT_TRANSLATE_NOOP("HistoryCsv", "Everything in this file is already in your history."));
    return {};
}

// Done over total: 50 of 200 sets give 0.25. Zero until a control exists and its total is
// positive, which also keeps the division from a zero total.
double HistoryImportDialogState::progress() const
{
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

// Static, as are the two notices below, so runImport can build the text when the state has already
// gone.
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
    // The flag and the control belong together: cancel and dialogClosed use m_control without a
    // null check whenever m_importing is set. Each import gets a new control, so an earlier cancel
    // request cannot stop it.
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
    // The dialog stays open here; runImport closes it once the import has really ended.
    if (m_importing) {
        m_control->cancelRequested = true;
        return;
    }
    closeDialog();
}

// Without an import the state goes now; otherwise it has to outlive the dialog, and runImport
// deletes it at its end.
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
    // Another dialog may be on display by now, so the open one is dismissed only if its data names
    // this object as its state.
    if (dialogs->isOpen()
        && dialogs->current().value(QStringLiteral("data")).toMap().value(QStringLiteral("state")).value<QObject *>()
               == this)
        dialogs->dismiss();
}

QCoro::Task<void> HistoryImportDialogState::runImport(QPointer<HistoryImportDialogState> self)
{
    // A pointer of its own, since the notice is to be shown even when the state was destroyed
    // during the import.
    QPointer<AppScope> scope = self->m_scope;
    QString notice;
    bool success = false;
    try {
        transfer::ImportOptions options = optionsFor(self->m_weightUnit, self->m_distanceUnit);
        options.library = self->m_library;
        auto importing =
            transfer::importHistoryCsv(scope->databaseProvider(), self->m_parsed, self->m_control, options);
        const transfer::HistoryImportResult result = co_await std::move(importing);
        notice = importedNotice(result);
        success = true;
    } catch (const transfer::ImportCancelled &) {
        // A cancel gets its own text, but `success` stays false, so the notice comes as a warning.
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
    // The timer has stopped, so this last signal is what brings the bar to the final count.
    Q_EMIT self->progressChanged();
    Q_EMIT self->finished();
    // A dialog closed earlier left the state alive for this import, so it is deleted here;
    // otherwise the dialog is still to be dismissed.
    if (self->m_dialogClosed)
        self->deleteLater();
    else
        self->closeDialog();
}

} // namespace liftora
