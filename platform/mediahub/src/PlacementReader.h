#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Reads the stream of one placement of a video smart map in order from a seek. Ahead, it reads on
// a thread of its own into a queue of a few frames, so that decoding and the clip's filters run
// while the map composites; the stream is then touched by that thread alone until the reader is
// stopped. Otherwise (a smart map placed on another, which must read where its reader does) every
// call goes straight to the stream. The frames, their order and what reading throws are the
// stream's own either way.
class PlacementReader
{
public:
    static constexpr std::size_t queueFrames = 3;

    PlacementReader(RefPtr<IStreamVideo> stream, bool ahead);
    ~PlacementReader();
    PlacementReader(const PlacementReader&) = delete;
    PlacementReader& operator=(const PlacementReader&) = delete;

    // Drops what was read ahead, seeks the stream to `time` and reads on from there.
    void restart(long long time);
    // The next frame after the last restart; null at the end. Rethrows what reading threw, in order.
    RefPtr<IDataVideo> next();
    // Drops what was read ahead; nothing is read until the next restart.
    void stop();
    // Stops, then has the stream let go of what it holds.
    void release();

private:
    struct Item
    {
        RefPtr<IDataVideo> frame;
        std::exception_ptr error; // null with no frame: the end
    };

    void serve();
    // The worker is out of the stream (called with the lock held).
    void waitIdle(std::unique_lock<std::mutex>& lock);

    const RefPtr<IStreamVideo> m_stream;
    const bool m_ahead;

    std::mutex m_mutex;
    std::condition_variable m_wake; // for the worker
    std::condition_variable m_ready; // for the reader of the queue
    std::deque<Item> m_queue;
    long long m_generation = 0; // what was read for an older one is dropped
    long long m_seekTime = 0;
    bool m_seekDue = false;
    bool m_active = false;
    bool m_ended = false;
    bool m_busy = false; // the worker is inside the stream
    bool m_running = false; // the worker thread has not left its loop
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace Vorlix::Proc
