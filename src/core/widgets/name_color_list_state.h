#pragma once

#include "core/constants/tag_color.h"
#include "core/mcp/mcp_action.h"
#include "core/mcp/mcp_param_checks.h"
#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"
#include "core/navigation/sub_route_page.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace liftora {

class NameColorDialogState;

// The screen of a list of named, coloured rows (the phases, the tags): what both do alike with
// their rows, their add-or-edit dialog, their sub-route report and their assistant actions. Each
// screen keeps its own texts, action ids, messages, its delete question and the colour its tiles
// fall back to.
class NameColorListState : public ScreenState, public SubRoutePage {
    Q_OBJECT

public:
    ~NameColorListState() override;

    const QList<McpAction> &actions() const;

    // The names of the colours in their order (what an assistant may pass as "color").
    static const QStringList &colorNames();
    // An assistant's colour: text, trimmed and lower-cased, matching a colour name; else none.
    static std::optional<TagColor> parseColor(const McpJson &value);

    // ---- what the assistant actions share (free functions of the screens call them) ----

    static std::optional<qint64> storedValue(TagColor color) { return qint64(value(color)); }
    // The colour's name an action reports; "unknown" when the stored value is not one of ours.
    static QString colorNameOrUnknown(std::optional<qint64> stored);
    // The "name" parameter, checked first: text that is not blank, else the action's refusal.
    static std::pair<std::string, McpParamCheck> nameCheck(const char *actionId);
    static QString givenName(const McpJson &params);
    // The "color" parameter, null when it was not given.
    static McpJson colorParam(const McpJson &params);
    // The first row whose stored name, lower-cased, equals `wanted` trimmed and lower-cased;
    // else refuses, naming the rows there are ("No `noun` named …").
    template <typename Row>
    static const Row &findNamed(const QList<Row> &rows, const QString &wanted, const char *noun);
    // What an update action writes for `row`: a "new_name" that is not blank, else the name it
    // has; the "color" given, else the stored one, else cyan.
    template <typename Row>
    static std::pair<QString, qint64> updatedNameAndColor(const Row &row, const McpJson &params);
    // {`idKey`: id, "name": name}, what the create, update and delete actions answer.
    static McpJson rowResult(const char *idKey, const QString &id, const QString &name);

protected:
    // `route` and `title` are what the bridge reports while the screen is shown.
    NameColorListState(const char *route, QString title, QObject *parent);

    // What a screen's start() does first and last: keeps the scope, reports the sub-route after
    // the frame that shows the screen (and again when the language changes), and registers the
    // screen's actions.
    void startReporting();
    void registerActions(QList<McpAction> actions);
    // The scope the screen started with, while it exists.
    AppScope *container() const;

    // The colour a tile shows: the stored colour when it is one of ours, else `fallback`.
    static QColor tileColorOr(std::optional<qint64> stored, QRgb fallback);
    // Shows `dialog` (the screen's add-or-edit dialog, owned here) as the window's dialog of
    // `kind`, and lets it go when it closes.
    void showDialog(NameColorDialogState *dialog, const QString &kind);
    // The row of `id`, or none (the list may have changed since the view asked).
    template <typename Row>
    static const Row *rowWithId(const QList<Row> &rows, const QString &id);

private:
    void scheduleSubRouteReport();
    void reportSubRoute();

    const QString m_title;
    QPointer<AppScope> m_container;
    std::unique_ptr<McpActions> m_actions;
    bool m_reportQueued = false;

    [[noreturn]] static void noRowNamed(const QString &wanted, const QStringList &names, const char *noun);
};

template <typename Row>
const Row *NameColorListState::rowWithId(const QList<Row> &rows, const QString &id)
{
    for (const Row &row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

template <typename Row>
const Row &NameColorListState::findNamed(const QList<Row> &rows, const QString &wanted, const char *noun)
{
    const QString key = wanted.trimmed().toLower();
    for (const Row &row : rows)
        if (row.name.toLower() == key)
            return row;
    QStringList names;
    for (const Row &row : rows)
        names << row.name;
    noRowNamed(wanted, names, noun);
}

template <typename Row>
std::pair<QString, qint64> NameColorListState::updatedNameAndColor(const Row &row, const McpJson &params)
{
    QString newName = row.name;
    const auto newNameIt = params.find("new_name");
    if (newNameIt != params.end() && newNameIt->is_string()) {
        const QString given = QString::fromStdString(newNameIt->template get<std::string>()).trimmed();
        if (!given.isEmpty())
            newName = given;
    }
    qint64 colorValue = qint64(value(TagColor::cyan));
    if (const auto parsed = parseColor(colorParam(params)))
        colorValue = qint64(value(*parsed));
    else if (row.color)
        colorValue = *row.color;
    return {newName, colorValue};
}

} // namespace liftora
