#pragma once

#include "exercise_library.h"
#include "library_name_matcher.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <qcorotask.h>

#include <memory>

namespace liftora {
class AppScope;
}

namespace liftora::library {

// The library as read on a worker, or why it could not be read.
struct LoadedLibrary {
    std::shared_ptr<const ExerciseLibrary> library;
    std::shared_ptr<const LibraryNameMatcher> matcher;
    QString failure;
};

// Reads the library once, on a worker thread, the first time something asks for it (never on
// the way to the first frame), and keeps it for the app's life. A file that cannot be read
// leaves it failed with the reason; the app goes on without the library.
class ExerciseLibraryProvider : public QObject {
    Q_OBJECT

public:
    enum class Status { Idle, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit ExerciseLibraryProvider(QString path = ExerciseLibrary::resourcePath(), QObject *parent = nullptr);

    // Starts the read if it has not started; nothing else.
    void preload();
    // The library once read; throws Exception with the reason when it could not be.
    QCoro::Task<std::shared_ptr<const ExerciseLibrary>> library();
    QCoro::Task<std::shared_ptr<const LibraryNameMatcher>> nameMatcher();

    Status status() const { return m_status; }
    // The library if it is read already, else none; for views that redraw on statusChanged.
    std::shared_ptr<const ExerciseLibrary> loaded() const { return m_loaded.library; }
    QString failure() const { return m_loaded.failure; }

Q_SIGNALS:
    void statusChanged();
    // The read failed: for the window's notice.
    void failed(const QString &reason);

private:
    QCoro::Task<LoadedLibrary> finished();
    // Takes the worker's result once: whichever comes first, the watcher or an awaiter.
    void settle();

    QString m_path;
    Status m_status = Status::Idle;
    QFuture<LoadedLibrary> m_future;
    QFutureWatcher<LoadedLibrary> m_watcher;
    LoadedLibrary m_loaded;
};

// The window's library: made once per scope; a failed read shows a warning notice.
ExerciseLibraryProvider *exerciseLibraryProvider(AppScope *scope);

} // namespace liftora::library
