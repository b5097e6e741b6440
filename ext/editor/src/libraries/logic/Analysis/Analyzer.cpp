#include "Analysis/Analyzer.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace Analysis {

template <class Stream>
Analyzer<Stream>::Analyzer(Vorlix::RefPtr<Stream> stream)
    : m_stream(std::move(stream))
{ }

template <class Stream> Analyzer<Stream>::~Analyzer() = default;

namespace {

// Decodes ahead on a thread of its own while the caller's thread runs the detectors, so decoding and
// analysing overlap. A few frames at most wait; a failure of the stream reaches the caller in its place.
template <class Stream> class ReadAhead
{
public:
    using Frame = decltype(std::declval<Stream&>().Read());

    explicit ReadAhead(Stream& stream)
        : m_thread([this, &stream] { run(stream); })
    { }

    ~ReadAhead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next frame, null at the end; rethrows what the stream threw.
    Frame next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_frames.empty() || m_ended; });
        if (m_frames.empty()) {
            if (m_failure)
                std::rethrow_exception(std::exchange(m_failure, nullptr));
            return nullptr;
        }
        Frame frame = std::move(m_frames.front());
        m_frames.pop_front();
        m_changed.notify_all();
        return frame;
    }

private:
    static constexpr std::size_t capacity = 6;

    void run(Stream& stream)
    {
        std::exception_ptr failure;
        for (;;) {
            Frame frame;
            try {
                frame = stream.Read();
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!frame) {
                m_failure = failure;
                m_ended = true;
                m_changed.notify_all();
                return;
            }
            m_changed.wait(lock, [this] { return m_frames.size() < capacity || m_quit; });
            if (m_quit)
                return;
            m_frames.push_back(std::move(frame));
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Frame> m_frames;
    std::exception_ptr m_failure;
    bool m_ended = false;
    bool m_quit = false;
    std::thread m_thread; // last: starts once the rest is built
};

} // namespace

template <class Stream> void Analyzer<Stream>::Start()
{
    struct Running
    {
        std::atomic<bool>& flag;
        explicit Running(std::atomic<bool>& flag)
            : flag(flag)
        {
            flag = true;
        }
        ~Running() { flag = false; }
    } running(m_running);

    if (m_handler)
        m_handler->OnStart();
    long long const duration = m_stream ? m_stream->GetDuration() : 0;
    if (m_stream) {
        m_stream->RequestSeek(0, nullptr);
        m_stream->DoSeek();
    }

    int lastPercent = 0;
    std::exception_ptr failure;
    if (m_stream) {
        ReadAhead<Stream> frames(*m_stream);
        try {
            while (auto frame = frames.next()) {
                for (Detector const& detector : m_detectors) {
                    // Each detector gets its own reference: one that swaps the frame for a processed copy
                    // must not change what the next one sees.
                    auto shown = frame;
                    detector->Detect(shown);
                }
                if (m_handler && duration > 0) {
                    int const percent = int(frame->GetTimeStamp() * 100 / duration);
                    if (percent != lastPercent) {
                        lastPercent = percent;
                        m_handler->OnProgress(percent, 0, 0, 0, 0);
                    }
                }
                if (m_stop)
                    break;
            }
        } catch (std::exception const&) {
            failure = std::current_exception();
        }
    }

    if (!m_handler)
        return;
    if (failure) {
        m_handler->OnException(failure);
    } else {
        m_handler->OnProgress(100, 0, 0, 0, 0);
        m_handler->OnStop();
    }
}

template <class Stream> void Analyzer<Stream>::Stop()
{
    if (m_running)
        m_stop = true;
}

template <class Stream> long long Analyzer<Stream>::GetPosition() const
{
    return LLONG_MIN;
}

template <class Stream> void Analyzer<Stream>::AddObjectDetector(Detector const& detector)
{
    m_detectors.push_back(detector);
}

template <class Stream> void Analyzer<Stream>::RemoveObjectDetector(Detector const& detector)
{
    m_detectors.erase(std::remove(m_detectors.begin(), m_detectors.end(), detector), m_detectors.end());
}

template class Analyzer<Vorlix::Proc::IStreamVideo>;

} // namespace Analysis
