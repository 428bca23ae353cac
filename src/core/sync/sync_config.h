#pragma once

#include <QString>

#include <chrono>

namespace liftora {

// The backend's address and this subsystem's two durations.
struct SyncConfig {
    QString baseUrl;
    std::chrono::milliseconds syncInterval{std::chrono::seconds(300)};
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
};

} // namespace liftora
