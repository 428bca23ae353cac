#pragma once

#include "connection.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace liftora::db {

// The background thread that owns the one connection and runs requests one at a time, in the
// order they were issued.
class StoreWorker {
public:
    using Job = std::function<void(Connection &)>;

    explicit StoreWorker(QString path);
    ~StoreWorker(); // runs what is still queued, then stops

    void post(Job job);

private:
    void loop();

    Connection m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::atomic<int> m_queued{0}; // read without the lock by the job that runs
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace liftora::db
