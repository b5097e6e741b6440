#pragma once
// A reader of one input of the sound server (private to the library).

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <pulse/pulseaudio.h>

#include "libVorlixAudIO/AudioQuality.h"
#include "libVorlixAudIO/AudioReader.h"
#include "libVorlixAudIO/SampleStamps.h"

namespace Vorlix::Time {
class IChronometer;
}

namespace Vorlix::AudIO::Pulse {

class Backend;

class Reader final : public AudioReader
{
public:
    Reader(std::shared_ptr<Backend> backend, std::string uid, AudioFormat format,
        std::shared_ptr<Time::IChronometer> chronometer);
    ~Reader() override;

    void Start() override;
    void Stop() override;
    bool IsRunning() const override;
    RefPtr<Proc::IDataAudio> Read() const override;
    long long GetDuration() const override;
    AudioMetrics GetMetrics() const override;

private:
    static void onRead(pa_stream* stream, size_t bytes, void* self);
    static void onState(pa_stream* stream, void* self);

    // latencyUs: the stream's latency (below 0 for a monitor whose sink plays ahead), when known.
    void take(const void* data, size_t bytes, long long latencyUs, bool known);
    // Hands the blocks that `stamps` dates over to Read; the mutex held.
    void release(const std::vector<long long>& stamps);
    void disconnect();

    const std::shared_ptr<Backend> m_backend;
    const std::string m_uid;
    const AudioFormat m_format;
    const std::shared_ptr<Time::IChronometer> m_chronometer;
    pa_stream* m_stream = nullptr; // the loop's lock

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    mutable std::deque<RefPtr<Proc::IDataAudio>> m_blocks;
    std::deque<RefPtr<Proc::IDataAudio>> m_unstamped; // held while the stamps settle
    bool m_running = false;
    std::string m_failure;
    SettlingStamps m_stamps;
    ContiguousSamples m_timeline;
};

} // namespace Vorlix::AudIO::Pulse
