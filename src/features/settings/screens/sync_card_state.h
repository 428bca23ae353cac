#pragma once

#include "core/l10n/app_localizations.h"
#include "core/navigation/screen_state.h"
#include "core/sync/models/sync_status.h"

#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace liftora {

class SyncManager;

// The settings screen's sync card: the status line, its symbol and colour role, the last
// error and the sync button, all following the sync manager's status and the window's language.
class SyncCardState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // "idle", "syncing", "success" or "error".
    Q_PROPERTY(QString state READ stateName NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    // The Material Icons ligature of the state's symbol.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The error text under the status line: only in the state error, else empty.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)

public:
    explicit SyncCardState(QObject *parent = nullptr);

    // The status line in the catalogue `texts` (time as HH:mm:ss on a 24-hour clock).
    static QString statusLine(const SyncStatus &status, const AppLocalizations &texts);
    static QString buttonLabel(const SyncStatus &status, const AppLocalizations &texts);
    static QString formatTime(const QDateTime &time);
    static QString symbol(SyncState state);

    QString stateName() const;
    QString statusLine() const;
    QString symbol() const { return symbol(status().state); }
    QString errorText() const;
    bool syncing() const { return status().state == SyncState::syncing; }
    QString buttonLabel() const;

    // The button: one guarded synchronisation, not waited for.
    Q_INVOKABLE void syncNow();

Q_SIGNALS:
    void changed();

protected:
    void start() override;

private:
    SyncStatus status() const;
    AppLocalizations texts() const;

    QPointer<SyncManager> m_manager;
};

} // namespace liftora
