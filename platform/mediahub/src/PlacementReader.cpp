#include "PlacementReader.h"

#include <utility>

namespace Vorlix::Proc {

PlacementReader::PlacementReader(RefPtr<IStreamVideo> stream, bool ahead)
    : m_stream(std::move(stream))
    , m_ahead(ahead)
{ }

PlacementReader::~PlacementReader()
{
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        ++m_generation;
        dropped.swap(m_queue);
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PlacementReader::waitIdle(std::unique_lock<std::mutex>& lock)
{
    m_ready.wait(lock, [&] { return !m_busy; });
}

void PlacementReader::restart(long long time)
{
    if (!m_ahead) {
        m_stream->RequestSeek(time, nullptr);
        m_stream->DoSeek();
        return;
    }
    std::deque<Item> dropped;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_generation;
        dropped.swap(m_queue);
        // The seek must not meet a read still under way.
        waitIdle(lock);
        m_seekDue = true;
        m_seekTime = time;
        m_active = true;
        m_ended = false;
        if (!m_running) {
            // A worker that left its loop has let go of the lock for good: it only ends.
            if (m_thread.joinable())
                m_thread.join();
            m_thread = std::thread([this] { serve(); });
            m_running = true;
        }
    }
    m_wake.notify_all();
}

RefPtr<IDataVideo> PlacementReader::next()
{
    if (!m_ahead)
        return m_stream->Read();
    Item item;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_queue.empty() || !m_active || m_ended; });
        if (m_queue.empty())
            return nullptr;
        item = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_wake.notify_all();
    if (item.error)
        std::rethrow_exception(item.error);
    return item.frame;
}

void PlacementReader::stop()
{
    if (!m_ahead)
        return;
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_generation;
        dropped.swap(m_queue);
        m_active = false;
        m_seekDue = false;
    }
    // An idle worker leaves its loop.
    m_wake.notify_all();
}

void PlacementReader::release()
{
    stop();
    if (m_ahead) {
        std::unique_lock<std::mutex> lock(m_mutex);
        waitIdle(lock);
    }
    m_stream->ReleaseInternalData();
}

void PlacementReader::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_quit || !m_active || (!m_ended && m_queue.size() < queueFrames); });
        if (m_quit || !m_active) {
            m_running = false;
            return;
        }
        const long long generation = m_generation;
        const bool seek = m_seekDue;
        const long long time = m_seekTime;
        m_seekDue = false;
        m_busy = true;
        lock.unlock();
        Item item;
        try {
            if (seek) {
                m_stream->RequestSeek(time, nullptr);
                m_stream->DoSeek();
            }
            item.frame = m_stream->Read();
        } catch (...) {
            item.error = std::current_exception();
        }
        lock.lock();
        m_busy = false;
        if (generation == m_generation) {
            if (!item.frame && !item.error)
                m_ended = true;
            m_queue.push_back(std::move(item));
        } else {
            // Dropped outside the lock: freeing a frame may take a while.
            lock.unlock();
            item = Item();
            lock.lock();
        }
        m_ready.notify_all();
    }
}

} // namespace Vorlix::Proc
