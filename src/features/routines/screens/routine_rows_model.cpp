#include "routine_rows_model.h"

namespace liftora {

QVariant RoutineRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RoutineRow &r = m_rows.at(index.row());
    switch (role) {
    case RowIdRole: return r.rowId;
    case ExerciseIdRole: return r.exerciseId;
    case NameRole: return r.name;
    case SymbolRole: return r.symbol;
    case SetsTextRole: return r.setsText;
    case RepsTextRole: return r.repsText;
    case SetsInvalidRole: return r.setsInvalid;
    case RepsInvalidRole: return r.repsInvalid;
    case SetsMessageRole: return r.setsMessage;
    case RepsMessageRole: return r.repsMessage;
    case RestSecondsRole: return r.restSeconds;
    case NotesRole: return r.notes;
    case HintRole: return r.hint;
    default: return {};
    }
}

QHash<int, QByteArray> RoutineRowsModel::roleNames() const
{
    return {{RowIdRole, "rowId"},         {ExerciseIdRole, "exerciseId"},   {NameRole, "name"},
            {SymbolRole, "symbol"},       {SetsTextRole, "setsText"},       {RepsTextRole, "repsText"},
            {SetsInvalidRole, "setsInvalid"}, {RepsInvalidRole, "repsInvalid"},
            {SetsMessageRole, "setsMessage"}, {RepsMessageRole, "repsMessage"}, {RestSecondsRole, "restSeconds"},
            {NotesRole, "notes"},         {HintRole, "hint"}};
}

void RoutineRowsModel::setRows(QList<RoutineRow> rows)
{
    bool sameIds = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i)
        sameIds = rows[i].rowId == m_rows[i].rowId;
    if (!sameIds) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        setRow(int(i), std::move(rows[i]));
}

void RoutineRowsModel::setRow(int row, RoutineRow value)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row] == value)
        return;
    m_rows[row] = std::move(value);
    Q_EMIT dataChanged(index(row), index(row));
}

} // namespace liftora
