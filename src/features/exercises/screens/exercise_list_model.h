#pragma once

#include "core/database/records.h"
#include "core/l10n/app_localizations.h"
#include "core/models/keyed_list_model.h"

namespace liftora {

// The exercise list as a view model. Each new query result is applied as differences, so a
// view keeps its scroll position and the delegates on screen (with their tag queries) survive a
// write.
class ExerciseListModel : public KeyedListModel<db::Exercise> {
    Q_OBJECT
public:
    // PhotoRole: the path of a photo to show (a local regular file), empty for none.
    enum Role { IdRole = Qt::UserRole + 1, NameRole, TypeCodeRole, TypeNameRole, TypeSymbolRole, PhotoRole };

    explicit ExerciseListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setLocalizations(const AppLocalizations &l10n);

private:
    AppLocalizations m_l10n{AppLocalizations::Language::En};
};

} // namespace liftora
