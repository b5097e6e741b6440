#pragma once

#include <climits>
#include <mutex>
#include <vector>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Klipwerk::Test {

// A frame that carries only its times and size: the engine never looks at pixels.
class FakeVideoFrame final : public Vorlix::RefCountImpl<Vorlix::Proc::IDataVideo>
{
public:
    FakeVideoFrame(long long timeStamp, long long duration, unsigned width, unsigned height, int index);

    int index() const { return m_index; }

    long long GetTimeStamp() const override { return m_timeStamp; }
    void SetTimeStamp(long long t) override { m_timeStamp = t; }
    long long GetDuration() const override { return m_duration; }
    void SetDuration(long long d) override { m_duration = d; }
    int GetPixelFormat() const override { return 30; }
    Vorlix::Conf::FrameInfo GetFrameInfo() const override { return {m_width, m_height}; }
    int GetPlaneCount() const override { return 0; }
    std::uint8_t* GetPlaneData(int) override { return nullptr; }
    const std::uint8_t* GetPlaneData(int) const override { return nullptr; }
    int GetLineSize(int) const override { return 0; }
    void Fill(const Vorlix::Proc::Color&) override { }
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> Clone() const override;

private:
    long long m_timeStamp;
    long long m_duration;
    unsigned m_width;
    unsigned m_height;
    int m_index;
};

struct VideoSpec
{
    long long fpsNum = 25;
    long long fpsDen = 1;
    int frameCount = 50;
    unsigned width = 640;
    unsigned height = 360;
    bool withCodec = true;
    // A seek lands on the start of its group of this many frames (1: on the frame itself).
    int seekGroup = 1;
    // RequestSeek throws for targets at or above this time.
    long long failSeeksFrom = LLONG_MAX;
    // The first this many RequestSeek calls throw.
    int failFirstSeeks = 0;
    // A seek never lands before this frame (-1: anywhere).
    int seekFloorFrame = -1;
};

// An in-memory video stream: frame i lasts `frameDuration()` and starts at i times it.
class SyntheticVideoStream final : public Vorlix::RefCountImpl<Vorlix::Proc::IStreamVideo>
{
public:
    explicit SyntheticVideoStream(const VideoSpec& spec);

    long long frameDuration() const { return m_frameDuration; }
    int readCount() const;
    std::vector<long long> seekTargets() const;
    void clearLog();
    // Moves the read position without logging a seek.
    void setPosition(long long time);

    void Initialize(const Vorlix::Core::Property&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_frameDuration * m_spec.frameCount; }
    long long GetPosition() override;
    Vorlix::RefPtr<Vorlix::Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const Vorlix::RefPtr<Vorlix::Proc::IStream>&) override;
    void DoSeek() override;
    bool GetSeekResult() override { return true; }
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodec> GetFormatCodecBase() const override { return m_codec; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> Read() override;
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_codec; }

private:
    mutable std::mutex m_mutex;
    VideoSpec m_spec;
    long long m_frameDuration;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecVideo> m_codec;
    int m_next = 0;
    long long m_pendingSeek = LLONG_MIN;
    int m_reads = 0;
    std::vector<long long> m_seeks;
};

struct AudioSpec
{
    long long duration = 2000000;
    int frequency = 48000;
    int channelLayout = 2;
    int sampleFormat = 1;
    unsigned blockSamples = 960; // 20 ms at 48 kHz
};

// An in-memory audio stream of silent blocks.
class SyntheticAudioStream final : public Vorlix::RefCountImpl<Vorlix::Proc::IStreamAudio>
{
public:
    explicit SyntheticAudioStream(const AudioSpec& spec);

    long long blockDuration() const;
    int readCount() const;
    std::vector<long long> seekTargets() const;
    void clearLog();
    void setPosition(long long time);

    void Initialize(const Vorlix::Core::Property&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_spec.duration; }
    long long GetPosition() override;
    Vorlix::RefPtr<Vorlix::Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const Vorlix::RefPtr<Vorlix::Proc::IStream>&) override;
    void DoSeek() override;
    bool GetSeekResult() override { return true; }
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodec> GetFormatCodecBase() const override { return m_codec; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    Vorlix::RefPtr<Vorlix::Proc::IDataAudio> Read() override;
    Vorlix::RefPtr<const Vorlix::Conf::IFormatCodecAudio> GetFormatCodec() const override { return m_codec; }

private:
    mutable std::mutex m_mutex;
    AudioSpec m_spec;
    Vorlix::RefPtr<Vorlix::Conf::IFormatCodecAudio> m_codec;
    long long m_position = 0;
    long long m_pendingSeek = LLONG_MIN;
    int m_reads = 0;
    std::vector<long long> m_seeks;
};

} // namespace Klipwerk::Test
