#pragma once

#include "core/database/records.h"
#include "core/l10n/app_localizations.h"

#include <QAbstractListModel>
#include <QList>

namespace liftora {

// The exercise list as a view model. Each new query result is applied as differences (rows
// removed, moved, inserted, changed) rather than a reset, so a view keeps its scroll position
// and the delegates on screen (with their tag queries) survive a write.
class ExerciseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // PhotoRole: the path of a photo to show (a local regular file), empty for none.
    enum Role { IdRole = Qt::UserRole + 1, NameRole, TypeCodeRole, TypeNameRole, TypeSymbolRole, PhotoRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<db::Exercise> &rows() const { return m_rows; }
    void apply(const QList<db::Exercise> &next);
    void setLocalizations(const AppLocalizations &l10n);

private:
    void updateRow(qsizetype row, const db::Exercise &value);
    // Brings rows [offset, offset + length) to `next`.
    void applyWindow(qsizetype offset, qsizetype length, const QList<db::Exercise> &next);

    QList<db::Exercise> m_rows;
    AppLocalizations m_l10n{AppLocalizations::Language::En};
};

} // namespace liftora
