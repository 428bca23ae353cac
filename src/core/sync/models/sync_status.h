#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace liftora {

enum class SyncState { idle, syncing, success, error };

// How the last synchronisation went: an immutable value.
struct SyncStatus {
    SyncState state = SyncState::idle;
    // The text form of the last failure ("Exception: ..."), in the state error.
    std::optional<QString> errorMessage;
    // Local time of the last successful synchronisation.
    std::optional<QDateTime> lastSyncAt;

    // A copy with `state` replaced; message and time stay.
    SyncStatus copyWith(SyncState newState) const
    {
        SyncStatus copy = *this;
        copy.state = newState;
        return copy;
    }
    bool operator==(const SyncStatus &) const = default;
};

} // namespace liftora
