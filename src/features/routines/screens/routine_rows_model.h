#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

namespace liftora {

// One exercise of the routine editor: its name and symbol, the texts of its target fields (kept
// as typed), its rest and notes, and what empty fields mean.
struct RoutineRow {
    QString rowId;
    QString exerciseId;
    QString name;
    QString symbol;
    QString setsText;
    QString repsText;
    bool setsInvalid = false;
    bool repsInvalid = false;
    // Why a target's text is refused (no whole number, outside its limits); empty when taken.
    QString setsMessage;
    QString repsMessage;
    QVariant restSeconds;
    QString notes;
    QString hint;
    bool operator==(const RoutineRow &) const = default;
};

// The editor's rows. A new list with the same ids in the same order only updates the rows that
// changed, so a field keeps its focus and text while the user types.
class RoutineRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        RowIdRole = Qt::UserRole + 1, ExerciseIdRole, NameRole, SymbolRole, SetsTextRole, RepsTextRole,
        SetsInvalidRole, RepsInvalidRole, RestSecondsRole, NotesRole, HintRole, SetsMessageRole, RepsMessageRole
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RoutineRow> &rows() const { return m_rows; }
    void setRows(QList<RoutineRow> rows);
    void setRow(int row, RoutineRow value);

private:
    QList<RoutineRow> m_rows;
};

} // namespace liftora
