#pragma once

#include "core/database/records.h"
#include "core/models/keyed_list_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// The exercises a picker shows, as rows for a list view that makes only the rows it shows (the
// catalogue may hold thousands). Roles: exerciseId, name, symbol, chosen.
class ExercisePickerModel : public KeyedListModel<db::Exercise> {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, SymbolRole, ChosenRole };
    explicit ExercisePickerModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows `rows` (as differences) with `chosen` marked: the same rows again only update the
    // marks, so a view keeps its rows and its position when one is chosen.
    void show(const QList<db::Exercise> &rows, const QStringList &chosen);

private:
    QStringList m_chosen;
};

// Choosing exercises from the catalogue, as the Workout route, the routine editor and the
// running workout do: a search over the names, tag chips, the exercises left as a list model
// and a check mark per chosen one. The owning screen state feeds it the catalogue, the
// exercises it no longer offers (those already in the routine or workout) and the chosen ones;
// the view is ExercisePickerState.qml.
class ExercisePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen state owns its picker")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // [{id, name, color, selected}]
    Q_PROPERTY(QVariantList tags READ tags NOTIFY changed)
    // The exercises the filter leaves (roles exerciseId, name, symbol, chosen).
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The catalogue has been read and holds no exercise at all.
    Q_PROPERTY(bool catalogueEmpty READ catalogueEmpty NOTIFY changed)
    // The catalogue has exercises but the search and tag chips leave none.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY changed)

public:
    using QObject::QObject;

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QVariantList tags() const;
    QAbstractItemModel *rows() { return &m_model; }
    const ExercisePickerModel &model() const { return m_model; }
    // The exercises shown, in the catalogue's order.
    const QList<db::Exercise> &shown() const { return m_model.rows(); }
    int count() const { return int(m_model.rows().size()); }
    bool catalogueEmpty() const { return m_loaded && m_exercises.isEmpty(); }
    bool noMatch() const { return m_loaded && !m_exercises.isEmpty() && m_model.rows().isEmpty(); }
    bool loaded() const { return m_loaded; }
    const QList<db::Exercise> &catalogue() const { return m_exercises; }

    Q_INVOKABLE void toggleTag(const QString &tagId);

    void setCatalogue(QList<db::Exercise> exercises, QList<db::ExerciseTag> tags,
                      QHash<QString, QSet<QString>> tagIdsByExercise);
    // Exercises not offered (already in the routine or the workout).
    void setHeld(QSet<QString> exerciseIds);
    // The exercises shown with a check mark.
    void setChosen(const QStringList &exerciseIds);

Q_SIGNALS:
    void changed();

private:
    void update();

    bool m_loaded = false;
    QList<db::Exercise> m_exercises;
    QList<db::ExerciseTag> m_tags;
    QHash<QString, QSet<QString>> m_tagIdsByExercise;
    QSet<QString> m_held;
    QStringList m_chosen;
    QString m_search;
    QStringList m_selectedTags;
    ExercisePickerModel m_model{this};
};

} // namespace liftora
