#pragma once

#include <atomic>
#include <map>
#include <memory>

#include <boost/intrusive_ptr.hpp>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamProcessor.h>

namespace Vorlix::Proc {
class IFilterFactory;
}

namespace Vorlix::Proc::BeatDetection {

// Finds the beats of an audio stream on a worker thread: 16-bit mono hops of 10 ms, one spectral-flux
// onset value per hop, normalised and peak-picked. Beats are microseconds from the start of the
// stream mapped to their strength.
class Analyzer : public RefCountImpl<IStreamProcessor>
{
public:
    Analyzer(boost::intrusive_ptr<IStreamAudio> input, const boost::intrusive_ptr<const IFilterFactory>& factory);

    // Throws ProcException "Thread is started already." until WaitUntilStopped follows a run.
    void Start() override;
    // Take effect at the next block boundary of the worker.
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void WaitUntilStopped() override;
    bool IsRunning() const override;
    int GetProgress() const override;
    long long GetPosition() const override;
    void SetEventsHandler(IProcessingEvents* handler) override;

    // Waits for a run in progress, then returns the beats of the last completed run.
    std::map<long long, double> Beats();

protected:
    // A run that is paused at destruction is stopped first; any other run is waited for.
    ~Analyzer() override;

private:
    void Thread();
    void finishStopped(IProcessingEvents* handler);
    static void reportFailure(IProcessingEvents* handler, std::exception_ptr error);

    struct Impl;
    std::unique_ptr<Impl> m_impl;

    IProcessingEvents* m_handler = nullptr;
    std::atomic<bool> m_paused {false};
    std::atomic<bool> m_running {false};

    const double hopDuration = 0.01; // seconds per onset value
    const double windowDuration = 0.04644; // target length of the analysis window, seconds
    const double peakThreshold = 0.35;
    const double averageDecay = 0.84;
    const long long blockDuration = 9288000; // microseconds of audio per block of the prepared stream
    int inputSampleRate = 0;

    std::map<long long, double> m_beats;
};

} // namespace Vorlix::Proc::BeatDetection
