#pragma once

#include <QUrl>

namespace liftora {

// Opens an address in the system's default browser and says whether the browser could be
// started. Tests put a client of their own in its place.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

// The system's default browser (QDesktopServices).
class DesktopBrowserLauncher : public BrowserLauncher {
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace liftora
