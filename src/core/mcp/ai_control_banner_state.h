#pragma once

#include "mcp_app_state.h"

#include "core/l10n/app_localizations.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace liftora {

// What the assistant banner shows: whether an assistant is connected and, while the bridge
// runs an action, that action's label in the window's language. Created by the banner, it
// follows the entries of the scope attached to its QML engine, unless attached by hand.
class AiControlBannerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)

public:
    explicit AiControlBannerState(QObject *parent = nullptr);

    // Follows these entries from now on.
    void attach(McpConnectedEntry *connected, McpExecutingActionEntry *executing);
    // The texts the action labels are computed in.
    void setLocalizations(AppLocalizations localizations);

    bool connected() const { return m_connected && m_connected->value(); }
    bool running() const { return m_executing && m_executing->value().has_value(); }
    QString actionLabel() const { return m_actionLabel; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QPointer<McpConnectedEntry> m_connected;
    QPointer<McpExecutingActionEntry> m_executing;
    AppLocalizations m_localizations{AppLocalizations::Language::En};
    QString m_actionLabel;
};

} // namespace liftora
