#pragma once

#include <QString>

#include <chrono>
#include <vector>

namespace liftora {

// The backend's address and this subsystem's durations.
struct SyncConfig {
    QString baseUrl;
    std::chrono::milliseconds syncInterval{std::chrono::seconds(300)};
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
    // The waits before the retries after a failed run, one per failure in a row; the last
    // repeats until a run succeeds.
    std::vector<std::chrono::milliseconds> retryDelays{std::chrono::seconds(15), std::chrono::minutes(1),
                                                       std::chrono::minutes(5)};
};

} // namespace liftora
