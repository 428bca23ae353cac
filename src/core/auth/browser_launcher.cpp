/*
 * Hands an address to the desktop's handler and passes back its result.
 */
#include "browser_launcher.h"

#include <QDesktopServices>

namespace liftora {

bool DesktopBrowserLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace liftora
