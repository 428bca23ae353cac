/*
 * Hands out the values that the build configuration wrote into macros, as Qt strings, plus the
 * list of third-party components.
 */
#include "build_info.h"

#include "build_info_values.h"
#include "build_settings.h"

#include <QtGlobal>

namespace liftora::buildinfo {

QString version()
{
    return QStringLiteral(LIFTORA_VERSION);
}
QString appId()
{
    return QStringLiteral(LIFTORA_APP_ID);
}
QString flavorName()
{
    return QStringLiteral(LIFTORA_FLAVOR_NAME);
}
QString buildType()
{
    return QStringLiteral(LIFTORA_BUILD_TYPE);
}
QString compiler()
{
    return QStringLiteral(LIFTORA_COMPILER);
}
QString qtBuildVersion()
{
    return QStringLiteral(QT_VERSION_STR);
}
QString qtRuntimeVersion()
{
    // Asked of the loaded Qt library while running, so it can differ from qtBuildVersion() when a
    // shared Qt was updated after the build.
    return QString::fromLatin1(qVersion());
}
QString homepage()
{
    return QStringLiteral(LIFTORA_HOMEPAGE);
}
QString sourceUrl()
{
    return QStringLiteral(LIFTORA_SOURCE_URL);
}
QString issuesUrl()
{
    return QStringLiteral(LIFTORA_ISSUES_URL);
}
QString licence()
{
    return QStringLiteral(LIFTORA_LICENCE);
}
QString copyright()
{
    return QStringLiteral(LIFTORA_COPYRIGHT);
}

const QList<ThirdPartyComponent> &thirdParty()
{
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid. The records hold plain C strings, which can be constexpr; the lambda converts them
    // from UTF-8 once.
    static const QList<ThirdPartyComponent> list = [] {
        static constexpr LiftoraThirdPartyRecord records[] = {LIFTORA_THIRD_PARTY_RECORDS};
        QList<ThirdPartyComponent> out;
        for (const auto &r : records)
            out.append({QString::fromUtf8(r.name), QString::fromUtf8(r.version), QString::fromUtf8(r.licence),
                        QString::fromUtf8(r.url), QString::fromUtf8(r.use)});
        return out;
    }();
    return list;
}

} // namespace liftora::buildinfo
