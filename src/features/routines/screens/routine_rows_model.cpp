/*
 * Serves the editor's RoutineRow values to item views by named role. The keyed base class finds
 * the row for an index, data() picks one field out of it, and roleNames() gives each role the name
 * a delegate binds to.
 */
#include "routine_rows_model.h"

namespace liftora {

// The spelled-out return type makes the key function hand back a reference into the row; without
// it the lambda would return a copy of the string.
RoutineRowsModel::RoutineRowsModel(QObject *parent)
    : KeyedListModel([](const RoutineRow &row) -> const QString & { return row.rowId; }, parent)
{}

QVariant RoutineRowsModel::data(const QModelIndex &index, int role) const
{
    // An index without a row yields null here and an invalid QVariant to the view.
    const RoutineRow *shown = rowAt(index);
    if (!shown)
        return {};
    const RoutineRow &r = *shown;
    switch (role) {
    case RowIdRole:
        return r.rowId;
    case ExerciseIdRole:
        return r.exerciseId;
    case NameRole:
        return r.name;
    case SymbolRole:
        return r.symbol;
    case SetsTextRole:
        return r.setsText;
    case RepsTextRole:
        return r.repsText;
    case SetsInvalidRole:
        return r.setsInvalid;
    case RepsInvalidRole:
        return r.repsInvalid;
    case SetsMessageRole:
        return r.setsMessage;
    case RepsMessageRole:
        return r.repsMessage;
    case RestSecondsRole:
        return r.restSeconds;
    case NotesRole:
        return r.notes;
    case HintRole:
        return r.hint;
    default:
        return {};
    }
}

QHash<int, QByteArray> RoutineRowsModel::roleNames() const
{
    // A new role needs an entry here and a case in data().
    return {{RowIdRole, "rowId"},
            {ExerciseIdRole, "exerciseId"},
            {NameRole, "name"},
            {SymbolRole, "symbol"},
            {SetsTextRole, "setsText"},
            {RepsTextRole, "repsText"},
            {SetsInvalidRole, "setsInvalid"},
            {RepsInvalidRole, "repsInvalid"},
            {SetsMessageRole, "setsMessage"},
            {RepsMessageRole, "repsMessage"},
            {RestSecondsRole, "restSeconds"},
            {NotesRole, "notes"},
            {HintRole, "hint"}};
}

} // namespace liftora
