#pragma once

#include "core/constants/tag_color.h"
#include "core/database/records.h"
#include "core/mcp/mcp_actions.h"
#include "core/widgets/name_color_dialog_state.h"
#include "core/widgets/name_color_list_state.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace liftora {

namespace db {
template <typename T>
class Watch;
}

// The add-or-edit dialog of a tag.
class TagDialogState : public NameColorDialogState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the tags screen")

public:
    TagDialogState(AppScope *scope, std::optional<db::ExerciseTag> tag, QObject *parent = nullptr);
    QString title() const override;

protected:
    QCoro::Task<bool> store(QString name, TagColor color) override;
    QString deletedElsewhereNotice() const override;

private:
    std::optional<db::ExerciseTag> m_tag;
};

// The tags screen: the live tags by name, the add-or-edit dialog, deletion after a confirmation,
// the sub-route "tags" and the four `tags.*` assistant actions.
class TagsScreenState : public NameColorListState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY tagsChanged)
    // [{id, name, tileColor}] in list order.
    Q_PROPERTY(QVariantList tags READ tagsModel NOTIFY tagsChanged)
    Q_PROPERTY(int count READ count NOTIFY tagsChanged)

public:
    explicit TagsScreenState(QObject *parent = nullptr);
    ~TagsScreenState() override;

    static constexpr const char *kRoute = "tags";
    // The colour a tile shows: the matching colour, else slate grey.
    static QColor tileColor(std::optional<qint64> stored);

    bool loading() const;
    QVariantList tagsModel() const;
    int count() const { return int(tagList().size()); }
    const QList<db::ExerciseTag> &tagList() const;

    // Opens the add dialog (empty id) or the edit dialog of that tag.
    Q_INVOKABLE void showTagDialog(const QString &tagId);
    // The delete button of a card: asks, then deletes without waiting for the store.
    Q_INVOKABLE void confirmDelete(const QString &tagId);

    // The dialog that showTagDialog() opened (C++ callers and tests).
    TagDialogState *openTagDialog(std::optional<db::ExerciseTag> tag);
    // The whole confirmation, awaitable: true when the user chose to delete.
    QCoro::Task<bool> askAndDelete(QString tagId);

Q_SIGNALS:
    void tagsChanged();

protected:
    void start() override;

private:
    QList<McpAction> buildActions();

    std::unique_ptr<db::Watch<QList<db::ExerciseTag>>> m_tags;
};

} // namespace liftora
