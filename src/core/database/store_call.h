#pragma once

#include "../common/pending.h"

namespace liftora::db {

// Awaitable for one store request: the request is already queued when this exists; awaiting
// it suspends until the worker's answer has reached the UI thread.
template <typename T>
class StoreCall : public Pending<T>::Awaiter {
public:
    explicit StoreCall(typename Pending<T>::Awaiter awaiter) : Pending<T>::Awaiter(std::move(awaiter)) {}
};

} // namespace liftora::db
