#include "liftora_root.h"

#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/providers/app_scope.h"
#include "core/sync/sync_listener.h"

#include <QQuickWindow>

namespace liftora {

LiftoraRoot::LiftoraRoot(AppScope *scope, QObject *parent) : QObject(parent), m_scope(scope)
{
    // Reading the entries starts their loading: the stored theme and language apply as soon
    // as they arrive. The seeding runs unseen; nothing waits for it.
    m_scope->themeProvider();
    m_scope->localeProvider();
    m_scope->languageController();
    m_scope->databaseInitializerProvider();
    // Narrows a photo folder that an earlier version left readable by everyone.
    m_scope->photoServiceProvider();
    // Before the auth gate restores a session, so that a restored session syncs too.
    registerSyncListener(m_scope);
}

void LiftoraRoot::attachWindow(QQuickWindow *window)
{
    QPointer<LiftoraRoot> self(this);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, this, [self, connection] {
        QObject::disconnect(*connection);
        // Queued, so the first frame is fully out before anything else starts.
        QMetaObject::invokeMethod(
            self.data(), [self] { if (self) self->afterFirstFrame(); }, Qt::QueuedConnection);
    });
}

void LiftoraRoot::afterFirstFrame()
{
    if (m_firstFrameShown)
        return;
    m_firstFrameShown = true;
    // Started, not awaited: a failure is logged and leaves the bridge stopped.
    m_scope->mcpBridgeServiceProvider()->start();
    Q_EMIT firstFrameDone();
}

} // namespace liftora
