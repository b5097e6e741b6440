#pragma once

// Capture sources that hand out prepared packets, and packet makers, for the wrapper tests.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>

#include "Capture/CaptureSource/CaptureSourceBase.h"

namespace CaptureTest {

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

inline RefPtr<Proc::IDataVideo> MakeFrame(long long stamp, long long duration)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(16, 2));
    frame->SetTimeStamp(stamp);
    frame->SetDuration(duration);
    return frame;
}

// Mono 16-bit samples whose values count 0, 1, 2, ... so a test can tell which ones are left.
inline RefPtr<Proc::IDataAudio> MakeAudio(long long stamp, unsigned samples, int rate = 48000)
{
    RefPtr<Proc::IDataAudio> packet = Proc::DataAudioFF::CreateBySampleCount(
        Conf::SampleInfo(Conf::SampleFormatS16, rate, Conf::ChannelLayoutMono), samples);
    auto* values = reinterpret_cast<std::int16_t*>(packet->GetPlaneData(0));
    for (unsigned i = 0; i < samples; ++i)
        values[i] = static_cast<std::int16_t>(i);
    packet->SetTimeStamp(stamp);
    packet->SetDuration(static_cast<long long>(samples) * 1000000 / rate);
    return packet;
}

inline std::int16_t SampleOf(const Proc::IDataAudio& packet, unsigned index)
{
    return reinterpret_cast<const std::int16_t*>(packet.GetPlaneData(0))[index];
}

// Hands out its packets, then null; with `holdOpen` it waits for more while capturing, as a live
// device does. Counts what is done to it.
template <class I> class ScriptedSource final : public RefCountImpl<CaptureSourceBase<I>>
{
public:
    using Data = CaptureDataOf<I>;

    explicit ScriptedSource(std::atomic<int>* destroyed = nullptr)
        : m_destroyed(destroyed)
    { }

    void Push(const RefPtr<Data>& packet)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets.push_back(packet);
        m_wake.notify_all();
    }

    void StartCapture() override
    {
        if (startAction)
            startAction();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_capturing = true;
        ++starts;
    }
    void StopCapture() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_capturing = false;
        ++stops;
        m_wake.notify_all();
    }
    bool IsCapturing() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_capturing;
    }
    void SetSettings(const CaptureSettings&, const Provider&) override { }
    Core::Property GetSettings() const override { return settings; }
    long long GetDuration() const override { return duration; }
    QRect GetCapturingRect() const { return QRect(1, 2, 30, 40); }
    auto GetFormatCodec() const -> decltype(std::declval<const I&>().GetFormatCodec()) override { return nullptr; }

    RefPtr<Data> Read() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (failAfter >= 0 && reads >= failAfter)
            throw ICaptureSource::ReadException(ICaptureSource::VideoSource);
        m_wake.wait(lock, [this] { return !holdOpen || !m_capturing || !m_packets.empty(); });
        if (m_packets.empty())
            return nullptr;
        RefPtr<Data> packet = m_packets.front();
        m_packets.pop_front();
        ++reads;
        return packet;
    }

    std::function<void()> startAction;
    bool holdOpen = false;
    int failAfter = -1;
    Core::Property settings {"scripted"};
    long long duration = 0;
    std::atomic<int> reads {0};
    std::atomic<int> starts {0};
    std::atomic<int> stops {0};

private:
    ~ScriptedSource() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RefPtr<Data>> m_packets;
    bool m_capturing = false;
    std::atomic<int>* m_destroyed;
};

using ScriptedVideo = ScriptedSource<IBrightloomSource>;
using ScriptedAudio = ScriptedSource<IAudioCaptureSource>;

} // namespace CaptureTest
