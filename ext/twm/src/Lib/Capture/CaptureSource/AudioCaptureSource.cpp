#include "Capture/CaptureSource/AudioCaptureSource.h"

#include <corebase/NotNull.h>
#include <formatconf/SampleInfo.h>
#include <glog/logging.h>
#include <libVorlixAudIO/AudioReader.h>

#include "Util/Audio/AbstractAudioReaderFactory.h"

namespace Vorlix::Tarnwell {

class AudioCaptureSource::Impl
{
public:
    explicit Impl(const std::shared_ptr<Time::IChronometer>& chronometer)
        : chronometer(chronometer)
    { }

    std::shared_ptr<AudIO::AudioReader> reader;
    NotNull<std::shared_ptr<Time::IChronometer>> chronometer;
    CaptureSettings settings;
    Provider provider;
};

AudioCaptureSource::AudioCaptureSource(const std::shared_ptr<Time::IChronometer>& chronometer)
    : d(std::make_unique<Impl>(chronometer))
{ }

AudioCaptureSource::~AudioCaptureSource() = default;

void AudioCaptureSource::SetSettings(const CaptureSettings& settings, const Provider& provider)
{
    d->settings = settings;
    d->provider = provider;
    AbstractAudioReaderFactory* factory = AbstractAudioReaderFactory::GetInstance();
    d->reader = factory ? factory->CreateReader(provider.uid, settings.audio.quality, d->chronometer.get()) : nullptr;
    if (!d->reader)
        TARNWELL_THROW(ICaptureSource::InitializationException(ICaptureSource::AudioSource), "Can't create reader");
}

void AudioCaptureSource::StartCapture()
{
    if (!IsCapturing() && d->reader)
        d->reader->Start();
}

void AudioCaptureSource::StopCapture()
{
    if (IsCapturing() && d->reader)
        d->reader->Stop();
}

bool AudioCaptureSource::IsCapturing() const
{
    return d->reader && d->reader->IsRunning();
}

RefPtr<Proc::IDataAudio> AudioCaptureSource::Read()
{
    if (!d->reader)
        return nullptr;
    try {
        return d->reader->Read();
    } catch (const AudIO::AudioReader::Exception&) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Can't read audio data";
        TARNWELL_THROW(ICaptureSource::ReadException(ICaptureSource::AudioSource), "Can't read audio data");
    }
}

long long AudioCaptureSource::GetDuration() const
{
    return IsCapturing() ? d->reader->GetDuration() : 0;
}

RefPtr<const Conf::IFormatCodecAudio> AudioCaptureSource::GetFormatCodec() const
{
    if (!d->reader)
        return nullptr;
    const AudIO::AudioMetrics metrics = d->reader->GetMetrics();
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(Conf::SampleInfo(metrics.sampleFormat, metrics.sampleRate, metrics.channelLayout));
    return codec;
}

} // namespace Vorlix::Tarnwell
