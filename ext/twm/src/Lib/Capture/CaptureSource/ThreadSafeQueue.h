#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <list>
#include <mutex>
#include <typeinfo>

#include <glog/logging.h>

namespace Vorlix::Util {

// Thrown to a consumer that waits on a queue that was released and has nothing left.
class QueueReleasedException : public std::exception
{
public:
    const char* what() const noexcept override { return "Vorlix::Util::QueueReleasedException"; }
};

// Thins `items` down to `capacity`: of n items the n - c at the positions 0, s, 2s, ... (truncated,
// s = n / (n - c)) go, each handed to `onDrop` first, so the drops spread evenly and always take the
// oldest.
template <class T, class OnDrop> void DropEvenly(std::list<T>& items, std::size_t capacity, OnDrop&& onDrop)
{
    const std::size_t count = items.size();
    if (count <= capacity || items.empty())
        return;
    const double step = static_cast<double>(count) / static_cast<double>(count - capacity);
    double next = 0.0;
    std::size_t dropAt = 0;
    std::size_t position = 0;
    for (auto it = items.begin(); it != items.end(); ++position) {
        if (position != dropAt) {
            ++it;
            continue;
        }
        onDrop(*it);
        it = items.erase(it);
        next += step;
        dropAt = static_cast<std::size_t>(next);
    }
}

// A bounded queue of timed packets (pointers to data with a time stamp and a duration) between one
// producer and one consumer. Over its capacity it thins itself: the packets dropped are spread
// evenly over its content, always including the oldest, so a slow consumer never blocks the
// producer.
template <class T> class ThreadSafeQueue
{
public:
    explicit ThreadSafeQueue(std::size_t capacity)
        : m_capacity(capacity)
    { }

    // Thins first, then appends, so at most capacity + 1 packets wait afterwards. A released queue
    // discards the packet.
    void Push(const T& item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        AdjustQueueSize();
        if (m_released)
            return;
        m_items.push_back(item);
        m_condition.notify_one();
    }

    // The oldest packet; waits while the queue is open and empty. Throws QueueReleasedException once
    // it is released and everything queued before was handed out.
    void WaitAndPop(T& item)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_released || !m_items.empty(); });
        if (m_items.empty())
            throw QueueReleasedException();
        item = std::move(m_items.front());
        m_items.pop_front();
        AdjustQueueSize();
    }

    // Open again and empty.
    void ResetState()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = false;
        m_items.clear();
    }

    // Wakes every waiter; nothing is queued from now on.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_released) {
            m_released = true;
            m_condition.notify_all();
        }
    }

    bool IsReleased() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_released;
    }

    std::size_t Size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.size();
    }

    // Waits on the queue's condition until `ready()` holds or the queue is released, whichever comes
    // first; `ready` runs under the queue's lock. True when ready.
    template <class Predicate> bool WaitFor(Predicate ready)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [&] { return m_released || ready(); });
        return ready();
    }

    // Runs `change` under the queue's lock and wakes every waiter, so that a WaitFor sees it.
    template <class Change> void Signal(Change change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        change();
        m_condition.notify_all();
    }

private:
    void AdjustQueueSize()
    {
        const char* const signature = __PRETTY_FUNCTION__;
        DropEvenly(m_items, m_capacity, [signature](const T& item) {
            LOG(INFO) << signature << ": "
                      << "Drop frame " << typeid(T).name() << " timestamp=" << item->GetTimeStamp()
                      << "\tduration=" << item->GetDuration();
        });
    }

    mutable std::mutex m_mutex;
    std::list<T> m_items;
    std::condition_variable m_condition;
    bool m_released = false;
    const std::size_t m_capacity;
};

} // namespace Vorlix::Util
