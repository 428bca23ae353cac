#include "liftora_root.h"

#include "core/providers/app_scope.h"

#include <QQuickWindow>

namespace liftora {

LiftoraRoot::LiftoraRoot(AppScope *scope, QObject *parent) : QObject(parent), m_scope(scope)
{
    // Reading the entry starts the seeding; nothing waits for it and nothing shows it.
    m_scope->databaseInitializerProvider();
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
    Q_EMIT firstFrameDone();
}

} // namespace liftora
