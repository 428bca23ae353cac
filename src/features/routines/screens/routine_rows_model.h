#pragma once

#include "core/models/keyed_list_model.h"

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

// The editor's rows. A new list only updates the rows that changed and inserts, moves or removes
// the others, so a field keeps its focus and text while the user types or adds an exercise.
class RoutineRowsModel : public KeyedListModel<RoutineRow> {
    Q_OBJECT
public:
    enum Role {
        RowIdRole = Qt::UserRole + 1,
        ExerciseIdRole,
        NameRole,
        SymbolRole,
        SetsTextRole,
        RepsTextRole,
        SetsInvalidRole,
        RepsInvalidRole,
        RestSecondsRole,
        NotesRole,
        HintRole,
        SetsMessageRole,
        RepsMessageRole
    };
    explicit RoutineRowsModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace liftora
