#pragma once

#include "core/mcp/mcp_actions.h"
#include "core/navigation/screen_state.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace liftora {

// The signed-in home: six top-level routes, the current one, its title in the window's
// language, the route report to the assistant bridge and the app-wide `app.navigate` action.
class AppShellState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString routeId READ routeId NOTIFY currentIndexChanged)
    Q_PROPERTY(QString title READ title NOTIFY titlesChanged)
    Q_PROPERTY(QStringList titles READ titles NOTIFY titlesChanged)
    Q_PROPERTY(QStringList routeIds READ routeIds CONSTANT)
    // Per route, from the route table: its view and its entry's symbols ("view", "symbol",
    // "activeSymbol").
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(int mainEntryCount READ mainEntryCount CONSTANT)

public:
    explicit AppShellState(QObject *parent = nullptr);
    ~AppShellState() override;

    static const QStringList &routeIds();
    static QVariantList entries();
    static int mainEntryCount() { return 4; }
    // "narrow" below 900, "collapsed" from 900 to below 1200, "expanded" from 1200.
    Q_INVOKABLE static QString layoutForWidth(double width);

    int currentIndex() const { return m_currentIndex; }
    QString routeId() const { return routeIds().at(m_currentIndex); }
    QString title() const { return titles().at(m_currentIndex); }
    QStringList titles() const;

    // What an entry's tap does: show that route, nothing else.
    Q_INVOKABLE void navigate(int index);

    const QList<McpAction> &actions() const;

Q_SIGNALS:
    void currentIndexChanged();
    void titlesChanged();

protected:
    void start() override;

private:
    void scheduleRouteReport();
    void reportRoute();
    QList<McpAction> buildActions();

    int m_currentIndex = 0;
    std::unique_ptr<McpActions> m_actions;
    bool m_reportQueued = false;
};

} // namespace liftora
