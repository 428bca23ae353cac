#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace liftora {

// Exercise photos for the window: `PhotoImages.source(path)` is the address an Image loads the
// photo at `path` from. Its provider reads only regular files (PhotoService::readImage) on a
// pool of its own, so neither a named pipe behind a stored path nor a slow read holds the
// window's image thread, and quitting never waits for a read that hangs.
class PhotoImagesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PhotoImages)
    QML_SINGLETON

public:
    static PhotoImagesQml *create(QQmlEngine *engine, QJSEngine *);

    // Empty for no path, or one that is not a local absolute path.
    Q_INVOKABLE QUrl source(const QString &path) const;

private:
    // Made by create() only, which registers the provider with the engine.
    PhotoImagesQml() = default;
};

} // namespace liftora
