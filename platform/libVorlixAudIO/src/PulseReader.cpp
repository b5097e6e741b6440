#include "PulseReader.h"

#include <algorithm>
#include <cstring>

#include <formatconf/SampleInfo.h>
#include <framealloc/DataAudioFF.h>
#include <glog/logging.h>
#include <timekit/Clock.h>

#include "PulseBackend.h"

namespace Vorlix::AudIO::Pulse {

namespace {

constexpr pa_usec_t kFragmentUs = 20000;

// The stamps follow a steady change of the latency of 6 ms or more once it has lasted half a second:
// a monitored sink's latency changes by as much as its buffer when a stream starts playing into it,
// and the readings wander for a second or so meanwhile.
SettlingStamps settlingStamps(int rate)
{
    return SettlingStamps(rate, 8, 400000, 6000, 500000);
}

int layoutOf(int channels)
{
    return channels == 1 ? Conf::ChannelLayoutMono : Conf::ChannelLayoutStereo;
}

} // namespace

Reader::Reader(std::shared_ptr<Backend> backend, std::string uid, AudioFormat format,
    std::shared_ptr<Time::IChronometer> chronometer)
    : m_backend(std::move(backend))
    , m_uid(std::move(uid))
    , m_format(format)
    , m_chronometer(std::move(chronometer))
    , m_stamps(settlingStamps(m_format.sampleRate))
    , m_timeline(m_format.sampleRate)
{ }

Reader::~Reader()
{
    Backend::Lock loop(*m_backend);
    disconnect();
}

void Reader::Start()
{
    Backend::Lock loop(*m_backend);
    if (m_stream)
        return;
    if (!m_backend->isReady())
        VORLIX_THROW(Exception, "No sound server");
    const pa_sample_spec spec {PA_SAMPLE_S16LE, static_cast<uint32_t>(m_format.sampleRate),
        static_cast<uint8_t>(m_format.channels)};
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    m_stream = pa_stream_new(m_backend->context(), "Recording", &spec, &map);
    if (!m_stream)
        VORLIX_THROW(Exception, std::string("Cannot record: ") + pa_strerror(pa_context_errno(m_backend->context())));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.clear();
        m_unstamped.clear();
        m_failure.clear();
        m_stamps = settlingStamps(m_format.sampleRate);
        m_timeline = ContiguousSamples(m_format.sampleRate);
        m_running = true;
    }
    pa_stream_set_read_callback(m_stream, &Reader::onRead, this);
    pa_stream_set_state_callback(m_stream, &Reader::onState, this);
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(-1);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUs, &spec));
    // The chosen input or nothing: the server must not move the recording to another one.
    // Timing updates give the stream's latency, which dates the first samples.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE
        | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_record(m_stream, m_uid.c_str(), &attributes, flags) < 0) {
        const std::string reason = pa_strerror(pa_context_errno(m_backend->context()));
        disconnect();
        VORLIX_THROW(Exception, "Cannot record from " + m_uid + ": " + reason);
    }
}

void Reader::Stop()
{
    {
        Backend::Lock loop(*m_backend);
        disconnect();
    }
    m_arrived.notify_all();
}

// The loop's lock held.
void Reader::disconnect()
{
    if (m_stream) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Sound held while the stamps settled is not lost when the recording stops early.
    release(m_stamps.Flush());
    m_running = false;
}

bool Reader::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

RefPtr<Proc::IDataAudio> Reader::Read() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_arrived.wait(lock, [this] { return !m_blocks.empty() || !m_running || !m_failure.empty(); });
    if (!m_blocks.empty()) {
        RefPtr<Proc::IDataAudio> block = std::move(m_blocks.front());
        m_blocks.pop_front();
        return block;
    }
    if (!m_failure.empty())
        VORLIX_THROW(Exception, m_failure);
    return nullptr;
}

long long Reader::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stamps.Samples() * 1000000 / m_format.sampleRate;
}

AudioMetrics Reader::GetMetrics() const
{
    return AudioMetrics {m_format.sampleRate, Conf::SampleFormatS16, layoutOf(m_format.channels)};
}

void Reader::onRead(pa_stream* stream, size_t, void* self)
{
    auto* reader = static_cast<Reader*>(self);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        pa_usec_t latency = 0;
        int negative = 0;
        const bool known = pa_stream_get_latency(stream, &latency, &negative) == 0;
        const long long signedLatency = static_cast<long long>(latency) * (negative ? -1 : 1);
        reader->take(data, bytes, signedLatency, known);
        pa_stream_drop(stream);
    }
    reader->m_arrived.notify_all();
}

// A hole in the server's buffer (null data) becomes silence, so that later sound keeps its time.
void Reader::take(const void* data, size_t bytes, long long latencyUs, bool known)
{
    const size_t frameBytes = sizeof(int16_t) * m_format.channels;
    const auto count = static_cast<unsigned>(bytes / frameBytes);
    if (count == 0)
        return;
    const Conf::SampleInfo info(Conf::SampleFormatS16, m_format.sampleRate, layoutOf(m_format.channels));
    RefPtr<Proc::IDataAudio> block = Proc::DataAudioFF::CreateBySampleCount(info, count);
    if (data)
        std::memcpy(block->GetPlaneData(0), data, std::min(block->GetPlaneSize(), count * frameBytes));
    const long long durationUs = static_cast<long long>(count) * 1000000 / m_format.sampleRate;

    // The block's first sample was recorded one stream latency ago (everything buffered counts); a
    // monitor's latency is below 0 when its sink renders ahead of playing, and then the sound is of a
    // moment still to come. Without a latency yet, the block is taken as just recorded.
    const long long recorded = m_chronometer->GetCurrentTimeStamp() - (known ? latencyUs : durationUs);
    block->SetDuration(durationUs);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unstamped.push_back(std::move(block));
    release(m_stamps.Take(recorded, count, known));
}

// A change of the stamps becomes silence or dropped sound here, so that the encoder, which counts
// samples, puts the sound where its stamps say.
void Reader::release(const std::vector<long long>& stamps)
{
    const Conf::SampleInfo info(Conf::SampleFormatS16, m_format.sampleRate, layoutOf(m_format.channels));
    const size_t frameBytes = sizeof(int16_t) * m_format.channels;
    const auto toUs = [this](long long samples) { return samples * 1000000 / m_format.sampleRate; };
    for (const long long stamp : stamps) {
        if (m_unstamped.empty())
            break;
        RefPtr<Proc::IDataAudio> block = std::move(m_unstamped.front());
        m_unstamped.pop_front();
        const long long count = static_cast<long long>(block->GetSampleCount());
        const ContiguousSamples::Placement placement = m_timeline.Place(stamp, count);
        if (placement.silence > 0) {
            RefPtr<Proc::IDataAudio> silence
                = Proc::DataAudioFF::CreateBySampleCount(info, static_cast<unsigned>(placement.silence));
            std::memset(silence->GetPlaneData(0), 0, silence->GetPlaneSize());
            silence->SetTimeStamp(placement.stamp);
            silence->SetDuration(toUs(placement.silence));
            m_blocks.push_back(std::move(silence));
        }
        const long long kept = count - placement.drop;
        if (kept <= 0)
            continue;
        if (placement.drop > 0) {
            RefPtr<Proc::IDataAudio> rest = Proc::DataAudioFF::CreateBySampleCount(info, static_cast<unsigned>(kept));
            std::memcpy(rest->GetPlaneData(0), block->GetPlaneData(0) + placement.drop * frameBytes,
                static_cast<size_t>(kept) * frameBytes);
            block = std::move(rest);
        }
        block->SetTimeStamp(placement.stamp + toUs(placement.silence));
        block->SetDuration(toUs(kept));
        m_blocks.push_back(std::move(block));
    }
}

void Reader::onState(pa_stream* stream, void* self)
{
    auto* reader = static_cast<Reader*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    {
        std::lock_guard<std::mutex> lock(reader->m_mutex);
        if (!reader->m_running)
            return;
        reader->m_failure = "The recording of " + reader->m_uid + " broke off: "
            + pa_strerror(pa_context_errno(pa_stream_get_context(stream)));
    }
    LOG(ERROR) << "Audio input " << reader->m_uid << " failed while recording";
    reader->m_arrived.notify_all();
}

} // namespace Vorlix::AudIO::Pulse
