/*
 * Exposes the rows of a running workout to a list view, one row per set, with each field under a
 * role of its own. The list is flat: a row carries its exercise's name and symbol along with the
 * set's values, and the first and last flags mark where an exercise begins and ends. data() hands
 * the fields out as they are stored, so texts, suffixes and messages must be complete when a row
 * is put in. A new field needs a role, a case in data() and a name in roleNames().
 */
#include "workout_rows_model.h"

namespace liftora {

// The set id is the key because an exercise with several sets fills several rows, so its own id
// would not be unique.
WorkoutRowsModel::WorkoutRowsModel(QObject *parent)
    : KeyedListModel([](const WorkoutRow &row) -> const QString & { return row.setId; }, parent)
{}

QVariant WorkoutRowsModel::data(const QModelIndex &index, int role) const
{
    const WorkoutRow *shown = rowAt(index);
    // An index outside the list has no row and gives an invalid value.
    if (!shown)
        return {};
    const WorkoutRow &r = *shown;
    // Numbers, flags and texts keep their own types in the returned value, so a delegate can use a
    // flag such as completed directly in a condition.
    switch (role) {
    case SetIdRole:
        return r.setId;
    case ExerciseIdRole:
        return r.exerciseId;
    case ExerciseNameRole:
        return r.exerciseName;
    case SymbolRole:
        return r.symbol;
    case LastTimeRole:
        return r.lastTime;
    case SetNumberRole:
        return r.setNumber;
    case TargetRole:
        return r.target;
    case IsTimeRole:
        return r.isTime;
    case PrimaryLabelRole:
        return r.primaryLabel;
    case PrimaryTextRole:
        return r.primaryText;
    case PrimarySuffixRole:
        return r.primarySuffix;
    case PrimaryIsDecimalRole:
        return r.primaryIsDecimal;
    case PrimaryInvalidRole:
        return r.primaryInvalid;
    case ShowsLoadRole:
        return r.showsLoad;
    case LoadLabelRole:
        return r.loadLabel;
    case LoadTextRole:
        return r.loadText;
    case LoadSuffixRole:
        return r.loadSuffix;
    case LoadInvalidRole:
        return r.loadInvalid;
    case SecondsRole:
        return r.seconds;
    case CompletedRole:
        return r.completed;
    case FirstOfExerciseRole:
        return r.firstOfExercise;
    case LastOfExerciseRole:
        return r.lastOfExercise;
    case PrimaryMessageRole:
        return r.primaryMessage;
    case LoadMessageRole:
        return r.loadMessage;
    case SetKindRole:
        return r.setKind;
    case SetKindMarkRole:
        return r.setKindMark;
    case SetKindNameRole:
        return r.setKindName;
    case ShowsRpeRole:
        return r.showsRpe;
    case RpeTextRole:
        return r.rpeText;
    case RpeMessageRole:
        return r.rpeMessage;
    // A role without a case gives an invalid value, which QML sees as undefined.
    default:
        return {};
    }
}

// These names are what delegates write to reach a field. Renaming one here without changing the
// delegates leaves them without that value, and a role missing from this table cannot be reached
// by name even if data() handles it.
QHash<int, QByteArray> WorkoutRowsModel::roleNames() const
{
    return {{SetIdRole, "setId"},
            {ExerciseIdRole, "exerciseId"},
            {ExerciseNameRole, "exerciseName"},
            {SymbolRole, "symbol"},
            {LastTimeRole, "lastTime"},
            {SetNumberRole, "setNumber"},
            {TargetRole, "target"},
            {IsTimeRole, "isTime"},
            {PrimaryLabelRole, "primaryLabel"},
            {PrimaryTextRole, "primaryText"},
            {PrimarySuffixRole, "primarySuffix"},
            {PrimaryIsDecimalRole, "primaryIsDecimal"},
            {PrimaryInvalidRole, "primaryInvalid"},
            {ShowsLoadRole, "showsLoad"},
            {LoadLabelRole, "loadLabel"},
            {LoadTextRole, "loadText"},
            {LoadSuffixRole, "loadSuffix"},
            {LoadInvalidRole, "loadInvalid"},
            {SecondsRole, "seconds"},
            {CompletedRole, "completed"},
            {FirstOfExerciseRole, "firstOfExercise"},
            {LastOfExerciseRole, "lastOfExercise"},
            {PrimaryMessageRole, "primaryMessage"},
            {LoadMessageRole, "loadMessage"},
            {SetKindRole, "setKind"},
            {SetKindMarkRole, "setKindMark"},
            {SetKindNameRole, "setKindName"},
            {ShowsRpeRole, "showsRpe"},
            {RpeTextRole, "rpeText"},
            {RpeMessageRole, "rpeMessage"}};
}

} // namespace liftora
