#pragma once

#include <QList>
#include <QString>

namespace liftora {

// A library Liftora links or carries inside its binary, and its licence.
struct ThirdPartyComponent {
    QString name;
    QString version;
    QString licence; // SPDX expression
    QString url;
    QString use; // "linked" or "built in"
};

// What the build knows about itself, fixed when it was configured.
namespace buildinfo {

QString version(); // the project's version, e.g. "0.1.0"
QString appId(); // desktop entry, metainfo and icon name
QString flavorName(); // local, dev, int or prod
QString buildType(); // CMake build type
QString compiler(); // e.g. "GNU 12.2.0"
QString qtBuildVersion(); // the Qt the program was compiled against
QString qtRuntimeVersion(); // the Qt it runs with
QString homepage();
QString sourceUrl();
QString issuesUrl();
QString licence(); // Liftora's own licence (SPDX)
QString copyright();
const QList<ThirdPartyComponent> &thirdParty();

} // namespace buildinfo
} // namespace liftora
