#include "liftora_root.h"

#include "core/auth/auth_service.h"
#include "core/database/database.h"
#include "core/diagnostics/startup_trace.h"
#include "core/l10n/language_controller.h"
#include "core/mcp/mcp_bridge_service.h"
#include "core/providers/app_scope.h"
#include "core/sync/sync_listener.h"
#include "core/sync/sync_manager.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTranslator>

#include <atomic>
#include <iterator>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace liftora {

namespace {
// Rows written before the set limits applied are kept as they are (records and volume leave
// them out); the log says how many there are.
QCoro::Task<void> reportOutOfLimitRows(QPointer<db::AppDatabase> database)
{
    try {
        const db::OutOfLimitRows rows = co_await database->countOutOfLimitRows();
        if (rows.workoutSets > 0 || rows.phaseSets > 0)
            qCWarning(lcStore).nospace() << "Rows holding values outside the set limits, kept unchanged: "
                                         << rows.workoutSets << " logged sets (left out of records and volume), "
                                         << rows.phaseSets << " planned sets";
    } catch (...) {
        qCWarning(lcStore) << "Counting the rows outside the set limits failed";
    }
}
} // namespace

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
}

void LiftoraRoot::dropSystemLanguageCatalogue(QQmlApplicationEngine &engine)
{
    // The engine owns the translators it installed.
    for (QTranslator *translator : engine.findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void LiftoraRoot::attachWindow(QQuickWindow *window)
{
    if (lcStartup().isInfoEnabled()) {
        // The trace shows the first frames as they leave (from the render thread where it has one).
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [] {
                static std::atomic<int> frames{0};
                static const char *const names[] = {"frame 1 swapped", "frame 2 swapped", "frame 3 swapped",
                                                    "frame 4 swapped", "frame 5 swapped", "frame 6 swapped"};
                const int n = frames++;
                if (n < int(std::size(names)))
                    startup::mark(names[n]);
            },
            Qt::DirectConnection);
    }
    QPointer<LiftoraRoot> self(this);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, this, [self, connection] {
        QObject::disconnect(*connection);
        startup::mark("first frame swapped");
        // Queued, so the first frame is fully out before anything else starts.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->afterFirstFrame();
            },
            Qt::QueuedConnection);
    });
}

void LiftoraRoot::afterFirstFrame()
{
    if (m_firstFrameShown)
        return;
    m_firstFrameShown = true;
    startup::mark("after the first frame: starting the bridge");
    // Started, not awaited: a failure is logged and leaves the bridge stopped.
    m_scope->mcpBridgeServiceProvider()->start();
    auto counting = reportOutOfLimitRows(QPointer<db::AppDatabase>(m_scope->databaseProvider()));
    Q_UNUSED(counting)
    // Synchronisation is no part of the first frame: its store reads (every table scanned for
    // unsynchronised rows) would queue before the first screen's. A session restored before now
    // is handed to the manager as the change it was; later changes reach it through the listener.
    registerSyncListener(m_scope);
    followNetworkReachability(m_scope->syncManagerProvider());
    if (const AuthState now = m_scope->authServiceProvider()->state(); now.isAuthenticated())
        m_scope->syncManagerProvider()->onAuthStateChanged(AuthState::initializing(), now);
    Q_EMIT firstFrameDone();
}

} // namespace liftora
