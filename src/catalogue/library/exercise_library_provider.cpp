/*
 * Loads the exercise library and its name matcher on a worker thread and hands both to callers
 * that await them. The first request moves the status from Idle to Loading; the result then
 * arrives through the watcher or a resumed awaiter, and whichever comes first stores it and sends
 * the signals. Ready and Failed are final, so a failed read is not tried again.
 */
#include "exercise_library_provider.h"

#include "core/common/exception.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcLibrary, "liftora.library")

namespace liftora::library {

namespace {

// Runs on the worker and touches nothing of the provider. A failure travels as text in the result
// instead of as an exception of the future.
LoadedLibrary readAndIndex(const QString &path)
{
    LoadedLibrary loaded;
    try {
        loaded.library = ExerciseLibrary::readFile(path);
        loaded.matcher = std::make_shared<const LibraryNameMatcher>(loaded.library);
    } catch (const std::exception &error) {
        // Clears a library that was read before the matcher failed, so callers find either both or
        // neither.
        loaded = {};
        loaded.failure = QString::fromStdString(error.what());
    }
    return loaded;
}

} // namespace

ExerciseLibraryProvider::ExerciseLibraryProvider(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path))
{
    // Connected before preload hands over a future, so its finish cannot be missed.
    connect(&m_watcher, &QFutureWatcher<LoadedLibrary>::finished, this, &ExerciseLibraryProvider::settle);
}

void ExerciseLibraryProvider::settle()
{
    // The second of the two callers stops here, which keeps the signals from being sent twice.
    if (m_status != Status::Loading)
        return;
    m_loaded = m_future.result();
    if (m_loaded.library) {
        m_status = Status::Ready;
        qCInfo(lcLibrary) << "library read:" << m_loaded.library->exercises().size() << "exercises";
    } else {
        m_status = Status::Failed;
        qCWarning(lcLibrary) << "library not read:" << m_loaded.failure;
    }
    // Status and result are both stored by now, so a slot that asks for them sees the final state.
    Q_EMIT statusChanged();
    if (m_status == Status::Failed)
        Q_EMIT failed(m_loaded.failure);
}

void ExerciseLibraryProvider::preload()
{
    if (m_status != Status::Idle)
        return;
    // Set before the read starts, so further calls return above and a single read is shared.
    m_status = Status::Loading;
    m_future = QtConcurrent::run(readAndIndex, m_path);
    m_watcher.setFuture(m_future);
    Q_EMIT statusChanged();
}

QCoro::Task<LoadedLibrary> ExerciseLibraryProvider::finished()
{
    preload();
    if (m_status == Status::Ready || m_status == Status::Failed)
        co_return m_loaded;
    // The future outlives this object's use of it: the awaiter reads only its own copy. The
    // awaiter may resume before the watcher reports, so it settles the status itself first.
    QPointer<ExerciseLibraryProvider> self(this);
    QFuture<LoadedLibrary> future = m_future;
    LoadedLibrary loaded = co_await future;
    // The provider may have been destroyed during the wait; the result is returned from the local
    // copy either way.
    if (self)
        self->settle();
    co_return loaded;
}

QCoro::Task<std::shared_ptr<const ExerciseLibrary>> ExerciseLibraryProvider::library()
{
    // After this wait only the local copy is used, never a member. The exception carries a general
    // translated sentence; the detailed reason stays in failure().
    const LoadedLibrary loaded = co_await finished();
    if (!loaded.library)
        throw Exception(QCoreApplication::translate("ExerciseLibrary", "The exercise library could not be read."));
    co_return loaded.library;
}

QCoro::Task<std::shared_ptr<const LibraryNameMatcher>> ExerciseLibraryProvider::nameMatcher()
{
    const LoadedLibrary loaded = co_await finished();
    if (!loaded.matcher)
        throw Exception(QCoreApplication::translate("ExerciseLibrary", "The exercise library could not be read."));
    co_return loaded.matcher;
}

ExerciseLibraryProvider *exerciseLibraryProvider(AppScope *scope)
{
    return scope->featureObject<ExerciseLibraryProvider>("catalogue.exerciseLibrary", [scope] {
        auto provider = std::make_unique<ExerciseLibraryProvider>();
        // Connected while the provider is being made, before a caller can start the read, so the
        // notice cannot miss a failure.
        QObject::connect(provider.get(), &ExerciseLibraryProvider::failed, scope, [scope] {
            scope->noticeHost()->warning(QCoreApplication::translate(
                "ExerciseLibrary", "The exercise library could not be read. Your own exercises work as before."));
        });
        return provider;
    });
}

} // namespace liftora::library
