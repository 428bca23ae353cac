#include "photo_images_qml.h"

#include "photo_service.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickTextureFactory>
#include <QThreadPool>

#include <memory>

namespace liftora {

Q_LOGGING_CATEGORY(lcPhotoImages, "liftora.photos")

namespace {

constexpr auto kProvider = "exercise-photo";
// How long the engine's end waits for reads still under way before it leaves them to the end
// of the process.
constexpr int kQuitWaitMs = 300;

class PhotoResponse : public QQuickImageResponse {
public:
    PhotoResponse(const QString &path, const QSize &requestedSize, QThreadPool *pool) : m_link(std::make_shared<Link>())
    {
        m_link->response = this;
        if (path.isEmpty()) {
            m_error = QStringLiteral("Not a photo address");
            QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
            return;
        }
        pool->start([link = m_link, path, requestedSize] {
            QString error;
            QImage image = PhotoService::readImage(path, requestedSize, &error);
            // Posted while the response cannot go; a response that went meanwhile gets nothing
            // (and an event posted to it goes with it).
            const QMutexLocker locker(&link->lock);
            if (PhotoResponse *response = link->response)
                QMetaObject::invokeMethod(
                    response, [response, image = std::move(image), error] { response->deliver(image, error); },
                    Qt::QueuedConnection);
        });
    }

    ~PhotoResponse() override
    {
        const QMutexLocker locker(&m_link->lock);
        m_link->response = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    struct Link {
        QMutex lock;
        PhotoResponse *response = nullptr;
    };

    void deliver(const QImage &image, const QString &error)
    {
        // The image's own warning names the error; it is not logged twice.
        m_image = image;
        m_error = error;
        Q_EMIT finished();
    }

    std::shared_ptr<Link> m_link;
    QImage m_image;
    QString m_error;
};

class PhotoProvider : public QQuickAsyncImageProvider {
public:
    PhotoProvider() : m_pool(new QThreadPool) { m_pool->setMaxThreadCount(2); }

    ~PhotoProvider() override
    {
        // A pool's end waits for its jobs without a bound: a read that hangs (a file system that
        // does not answer) is left running rather than holding the quit.
        if (m_pool->waitForDone(kQuitWaitMs))
            delete m_pool;
        else
            qCWarning(lcPhotoImages) << "a photo read did not end; not waiting for it";
    }

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override
    {
        return new PhotoResponse(PhotoService::pathOfImageId(id), requestedSize, m_pool);
    }

private:
    QThreadPool *m_pool;
};

} // namespace

PhotoImagesQml *PhotoImagesQml::create(QQmlEngine *engine, QJSEngine *)
{
    if (!engine->imageProvider(QLatin1String(kProvider)))
        engine->addImageProvider(QLatin1String(kProvider), new PhotoProvider);
    return new PhotoImagesQml;
}

QUrl PhotoImagesQml::source(const QString &path) const
{
    return PhotoService::imageUrl(path);
}

} // namespace liftora
