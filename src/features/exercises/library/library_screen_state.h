#pragma once

#include "catalogue/library/exercise_library.h"
#include "core/database/records.h"
#include "core/database/watch.h"
#include "core/models/keyed_list_model.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

#include <memory>

namespace liftora {

// One row of the library page.
struct LibraryRow {
    QString id;
    QString name;
    QString muscles; // primary muscles, in the window's language
    QString equipment; // in the window's language
    QString typeSymbol;
    QString addedAs; // the catalogue exercise's name when it is added already
    bool selected = false;
    bool operator==(const LibraryRow &) const = default;
};

class LibraryListModel : public KeyedListModel<LibraryRow> {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        MusclesRole,
        EquipmentRole,
        SymbolRole,
        AddedRole,
        AddedAsRole,
        SelectedRole
    };
    explicit LibraryListModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The library page pushed from the exercises route: search in the window's language and the
// aliases, muscle and equipment filters, the chosen entry's detail, and adding one or many to
// the catalogue, asking first when one is in it already.
class LibraryScreenState : public ScreenState, public SubRoutePage {
    Q_OBJECT
    QML_ELEMENT
    // "loading" until the library is read, then "error" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(LibraryListModel *model READ model CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(QString muscle READ muscle WRITE setMuscle NOTIFY filterChanged)
    Q_PROPERTY(QString equipment READ equipment WRITE setEquipment NOTIFY filterChanged)
    // [{id, name}], the first {"" , "All muscles"} / {"", "All equipment"}.
    Q_PROPERTY(QVariantList muscleOptions READ muscleOptions NOTIFY statusChanged)
    Q_PROPERTY(QVariantList equipmentOptions READ equipmentOptions NOTIFY statusChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // The entry shown in the detail pane: {id, name, primary, secondary, equipment, howTo, type,
    // addedAs}; empty when none is chosen.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LibraryScreenState(QObject *parent = nullptr);
    ~LibraryScreenState() override;

    QString status() const;
    LibraryListModel *model() { return &m_model; }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QString muscle() const { return m_muscle; }
    void setMuscle(const QString &id);
    QString equipment() const { return m_equipment; }
    void setEquipment(const QString &id);
    QVariantList muscleOptions() const;
    QVariantList equipmentOptions() const;
    int selectedCount() const { return int(m_selected.size()); }
    QVariantMap detail() const;
    bool busy() const { return m_busy; }

    Q_INVOKABLE void toggleSelected(const QString &id);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void showDetail(const QString &id);
    // Adds the chosen entries (or the one given) to the catalogue; asks first about any that is
    // in it already.
    Q_INVOKABLE void addSelected();
    Q_INVOKABLE void addOne(const QString &id);

    // What the adding awaits, for tests; resolves when the adding is done or was declined.
    QCoro::Task<int> add(QStringList ids);

Q_SIGNALS:
    void statusChanged();
    void filterChanged();
    void selectionChanged();
    void detailChanged();
    void busyChanged();

protected:
    void start() override;

private:
    void applyFilter();
    void setBusy(bool busy);

    LibraryListModel m_model;
    std::shared_ptr<const library::ExerciseLibrary> m_library;
    std::unique_ptr<db::Watch<QList<db::Exercise>>> m_exercises;
    QHash<QString, db::Exercise> m_added;
    QString m_search;
    QString m_muscle;
    QString m_equipment;
    QStringList m_selected;
    QString m_detailId;
    bool m_failed = false;
    bool m_busy = false;
};

} // namespace liftora
