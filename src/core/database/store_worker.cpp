#include "store_worker.h"

#include <chrono>

namespace liftora::db {

StoreWorker::StoreWorker(QString path) : m_connection(std::move(path)), m_thread([this] { loop(); })
{
    m_connection.setOthersWaiting([this] { return m_queued.load(std::memory_order_relaxed) > 0; });
}

StoreWorker::~StoreWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void StoreWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++m_queued;
    }
    m_wake.notify_one();
}

void StoreWorker::loop()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        // Requests come in bursts (a screen reads, then writes, then reads again): stay awake
        // for a moment after each one rather than paying a thread wake-up for every request.
        const auto spinUntil = Clock::now() + std::chrono::microseconds(200);
        while (Clock::now() < spinUntil) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping || !m_queue.empty())
                    break;
            }
            std::this_thread::yield();
        }
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            --m_queued;
        }
        job(m_connection); // jobs catch their own errors
    }
}

} // namespace liftora::db
