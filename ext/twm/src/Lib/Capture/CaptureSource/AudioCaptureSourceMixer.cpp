#include "Capture/CaptureSource/AudioCaptureSourceMixer.h"

#include <atomic>
#include <vector>

#include <glog/logging.h>

#include <corebase/LogicError.h>

#include <mediahub/IFilterFactory.h>
#include <procbase/ImplNames.h>

namespace Vorlix::Tarnwell {

struct AudioCaptureSourceMixer::Impl
{
    ~Impl()
    {
        // Last added first, then the filter that reads them.
        while (!sources.empty())
            sources.pop_back();
        join.reset();
    }

    std::atomic<bool> capturing {false};
    SP<Proc::TIFilterJoin<Proc::IStreamAudio>> join;
    std::vector<SP<IAudioCaptureSource>> sources;
    bool firstRead = true;
};

AudioCaptureSourceMixer::AudioCaptureSourceMixer(const SP<Proc::IFilterFactory>& factory)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make())
{
    if (!factory)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
    m_impl->join = factory->CreateFilterJoinAudio(Proc::ImplNames::DEFAULT);
    if (!m_impl->join)
        VORLIX_THROW_LOGIC("The filter factory has no audio join filter");
}

AudioCaptureSourceMixer::~AudioCaptureSourceMixer() = default;

void AudioCaptureSourceMixer::AddSource(const SP<IAudioCaptureSource>& source, int level)
{
    m_impl->sources.push_back(source);
    m_impl->join->AddInput(source, level);
}

void AudioCaptureSourceMixer::StartCapture()
{
    for (const auto& source : m_impl->sources)
        source->StartCapture();
    m_impl->capturing = true;
}

void AudioCaptureSourceMixer::StopCapture()
{
    for (const auto& source : m_impl->sources)
        source->StopCapture();
    m_impl->capturing = false;
}

bool AudioCaptureSourceMixer::IsCapturing() const
{
    return m_impl->capturing;
}

void AudioCaptureSourceMixer::SetSettings(const CaptureSettings&, const Provider&)
{ }

long long AudioCaptureSourceMixer::GetDuration() const
{
    return m_impl->join->GetDuration();
}

bool AudioCaptureSourceMixer::IsTerminated() const
{
    return m_impl->join->IsTerminated();
}

void AudioCaptureSourceMixer::Terminate()
{
    m_impl->join->Terminate();
    for (const auto& source : m_impl->sources)
        source->Terminate();
}

RefPtr<Proc::IDataAudio> AudioCaptureSourceMixer::Read()
{
    if (m_impl->firstRead)
        VLOG(30) << "AudioCaptureSourceMixer::Read() BEFORE MIXING";
    RefPtr<Proc::IDataAudio> packet = m_impl->join->Read();
    if (m_impl->firstRead) {
        VLOG(30) << "AudioCaptureSourceMixer::Read() ...\n"
                 << "    DATA POINTER: " << static_cast<const void*>(packet.get());
        m_impl->firstRead = false;
    }
    return packet;
}

RefPtr<const Conf::IFormatCodecAudio> AudioCaptureSourceMixer::GetFormatCodec() const
{
    return m_impl->sources.empty() ? nullptr : m_impl->sources.front()->GetFormatCodec();
}

} // namespace Vorlix::Tarnwell
