#pragma once

#include <procbase/IStreamAnalyzer.h>
#include <procbase/IStreamVideo.h>

#include <atomic>
#include <deque>

namespace Analysis {

// Reads a stream from its start to its end and hands every unit to the detectors; nothing is skipped. The
// detectors and the events handler run in the thread that calls Start(), while the stream decodes a few units
// ahead on a thread of its own. Single use: once stopped it stays stopped. Pause, Resume and WaitUntilStopped
// do nothing, since Start() itself returns only when the run is over.
template <class Stream> class Analyzer : public Vorlix::RefCountImpl<Vorlix::Proc::IStreamAnalyzer<Stream>>
{
public:
    using Detector = typename Vorlix::Proc::IStreamAnalyzer<Stream>::Detector;

    explicit Analyzer(Vorlix::RefPtr<Stream> stream);
    ~Analyzer() override;

    void Start() override;
    void Pause() override { }
    void Resume() override { }
    // Safe from any thread and from the events handler; takes effect after the current unit.
    void Stop() override;
    void WaitUntilStopped() override { }
    bool IsRunning() const override { return m_running; }
    int GetProgress() const override { return -1; }
    long long GetPosition() const override;
    // Not owned; set before Start.
    void SetEventsHandler(Vorlix::Proc::IProcessingEvents* handler) override { m_handler = handler; }
    void AddObjectDetector(const Detector& detector) override;
    void RemoveObjectDetector(const Detector& detector) override;

private:
    Vorlix::RefPtr<Stream> m_stream;
    std::deque<Detector> m_detectors;
    Vorlix::Proc::IProcessingEvents* m_handler = nullptr;
    std::atomic<bool> m_running {false};
    std::atomic<bool> m_stop {false};
};

extern template class Analyzer<Vorlix::Proc::IStreamVideo>;

} // namespace Analysis
