#pragma once

#include "core/models/keyed_list_model.h"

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
    QString setKind = QStringLiteral("working"); // warmup, working, drop, failure
    QString setKindMark; // the number, or W, D, F
    QString setKindName; // "Warm-up set", in the window's language
    bool showsRpe = false; // "Track effort (RPE)" is on
    QString rpeText;
    QString rpeMessage;
    bool operator==(const WorkoutRow &) const = default;
};

// The running workout's rows. A new list only updates the rows that changed and inserts, moves
// or removes the others, so the inputs keep their focus and text while the user types or adds a
// set.
class WorkoutRowsModel : public KeyedListModel<WorkoutRow> {
    Q_OBJECT
public:
    enum Role {
        SetIdRole = Qt::UserRole + 1,
        ExerciseIdRole,
        ExerciseNameRole,
        SymbolRole,
        LastTimeRole,
        SetNumberRole,
        TargetRole,
        IsTimeRole,
        PrimaryLabelRole,
        PrimaryTextRole,
        PrimarySuffixRole,
        PrimaryIsDecimalRole,
        PrimaryInvalidRole,
        ShowsLoadRole,
        LoadLabelRole,
        LoadTextRole,
        LoadSuffixRole,
        LoadInvalidRole,
        SecondsRole,
        CompletedRole,
        FirstOfExerciseRole,
        LastOfExerciseRole,
        PrimaryMessageRole,
        LoadMessageRole,
        SetKindRole,
        SetKindMarkRole,
        SetKindNameRole,
        ShowsRpeRole,
        RpeTextRole,
        RpeMessageRole
    };

    explicit WorkoutRowsModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace liftora
