#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

#include <optional>

namespace liftora {

// One row of the running workout: a set of one exercise, with what its card shows above it
// (the first row of an exercise carries the card's head).
struct WorkoutRow {
    QString setId;
    QString exerciseId;
    QString exerciseName;
    QString symbol;
    QString lastTime;
    int setNumber = 0;
    QString target;
    bool isTime = false;
    QString primaryLabel;
    QString primaryText;
    QString primarySuffix;
    bool primaryIsDecimal = false;
    bool primaryInvalid = false;
    QString primaryMessage; // why the typed text is refused (not a number, outside the limits)
    bool showsLoad = false;
    QString loadLabel;
    QString loadText;
    QString loadSuffix;
    bool loadInvalid = false;
    QString loadMessage;
    QVariant seconds;
    bool completed = false;
    bool firstOfExercise = false;
    bool lastOfExercise = false;
    bool operator==(const WorkoutRow &) const = default;
};

// The running workout's rows. A new list with the same set ids in the same order only updates
// the rows that changed, so the inputs keep their focus and text while the user types.
class WorkoutRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SetIdRole = Qt::UserRole + 1, ExerciseIdRole, ExerciseNameRole, SymbolRole, LastTimeRole, SetNumberRole,
        TargetRole, IsTimeRole, PrimaryLabelRole, PrimaryTextRole, PrimarySuffixRole, PrimaryIsDecimalRole,
        PrimaryInvalidRole, ShowsLoadRole, LoadLabelRole, LoadTextRole, LoadSuffixRole, LoadInvalidRole,
        SecondsRole, CompletedRole, FirstOfExerciseRole, LastOfExerciseRole, PrimaryMessageRole, LoadMessageRole
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<WorkoutRow> &rows() const { return m_rows; }
    void setRows(QList<WorkoutRow> rows);
    void setRow(int row, WorkoutRow value);

private:
    QList<WorkoutRow> m_rows;
};

} // namespace liftora
