#include "Analysis/Analyzer.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace Analysis {

template <class Stream>
Analyzer<Stream>::Analyzer(Vorlix::RefPtr<Stream> stream)
    : m_stream(std::move(stream))
{ }

template <class Stream> Analyzer<Stream>::~Analyzer() = default;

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
    try {
        while (auto frame = m_stream ? m_stream->Read() : nullptr) {
            for (Detector const& detector : m_detectors) {
                // Each detector gets its own reference: one that swaps the frame for a processed copy must
                // not change what the next one sees.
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
