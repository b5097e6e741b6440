#pragma once

#include <formatconf/SampleInfo.h>
#include <rtengine/IPlayerAudioStream.h>
#include <rtengine/IPlayerVideoStream.h>

namespace Vorlix::Player {

// Adapter over a processing video stream; reads the format once.
class VideoStreamNCtoPV final : public RefCountImpl<IPlayerVideoStream>
{
public:
    static RefPtr<IPlayerVideoStream> Create(const RefPtr<Proc::IStreamVideo>& stream);

    bool Seek(long long time) override;
    long long GetCurTime() override;
    long long GetDuration() const override;
    unsigned GetWidth() override { return static_cast<unsigned>(m_width); }
    unsigned GetHeight() override { return static_cast<unsigned>(m_height); }
    double GetFrameRate() override { return m_frameRate; }
    RefPtr<Proc::IDataVideo> ReadImage() override;
    bool SkipVideo(unsigned count) override;
    bool HasData() override;
    RefPtr<Proc::IStreamVideo> GetInternal() const override { return m_stream; }

private:
    explicit VideoStreamNCtoPV(RefPtr<Proc::IStreamVideo> stream);

    RefPtr<Proc::IStreamVideo> m_stream;
    double m_frameRate = 0.0;
    int m_width = 0;
    int m_height = 0;
};

// Adapter over a processing audio stream; reads the sample description once.
class AudioStreamNCtoPV final : public RefCountImpl<IPlayerAudioStream>
{
public:
    static RefPtr<IPlayerAudioStream> Create(const RefPtr<Proc::IStreamAudio>& stream);

    RefPtr<Proc::IDataAudio> ReadAudio(unsigned count) override;
    bool Seek(long long time) override;
    long long GetCurTime() override;
    long long GetDuration() const override;
    bool HasData() override;
    int GetFormat() override { return m_sampleInfo.GetSampleFormat(); }
    int GetChannels() override { return m_sampleInfo.GetChannels(); }
    int GetFrequency() override { return m_sampleInfo.GetFrequency(); }
    RefPtr<Proc::IStreamAudio> GetInternal() const override { return m_stream; }

private:
    explicit AudioStreamNCtoPV(RefPtr<Proc::IStreamAudio> stream);

    RefPtr<Proc::IStreamAudio> m_stream;
    Conf::SampleInfo m_sampleInfo;
};

// Null for a null stream.
RefPtr<IPlayerVideoStream> MakePlayerVideoStreamInt(const RefPtr<Proc::IStreamVideo>& stream);
RefPtr<IPlayerAudioStream> MakePlayerAudioStreamInt(const RefPtr<Proc::IStreamAudio>& stream);

} // namespace Vorlix::Player
