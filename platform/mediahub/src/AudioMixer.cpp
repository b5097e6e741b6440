#include "AudioMixer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <corebase/Exception.h>

namespace Vorlix::Proc {

namespace {
constexpr long long NoTime = LLONG_MIN;
}

AudioMixer::AudioMixer()
    : m_info(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo)
    , m_pendingSeek(NoTime)
{ }

AudioMixer::~AudioMixer() = default;

void AudioMixer::AddInput(const RefPtr<IStreamAudio>& input, int value)
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "No input for the mixer");
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_inputs.push_back(Input {input, value, nullptr});
    if (m_inputs.size() == 1)
        Update();
    else
        m_inputs.back().cursor = std::make_unique<Samples::Cursor>(input, m_info);
}

void AudioMixer::RemoveInput(const RefPtr<IStreamAudio>& input)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_inputs.erase(std::remove_if(m_inputs.begin(), m_inputs.end(),
                       [&](const Input& candidate) { return candidate.stream == input; }),
        m_inputs.end());
}

int AudioMixer::GetInputCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int>(m_inputs.size());
}

void AudioMixer::Update()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const long long positionUs = microsOf(m_position);
    if (!m_inputs.empty()) {
        if (RefPtr<const Conf::IFormatCodecAudio> codec = m_inputs.front().stream->GetFormatCodec()) {
            const Conf::SampleInfo info = codec->GetSampleInfo();
            if (info.IsValid())
                m_info = info;
        }
    }
    m_position = samplesOf(positionUs);
    for (Input& input : m_inputs)
        input.cursor = std::make_unique<Samples::Cursor>(input.stream, m_info);
}

long long AudioMixer::samplesOf(long long us) const
{
    return static_cast<long long>(std::llround(static_cast<long double>(us) * m_info.GetFrequency() / 1000000.0L));
}

long long AudioMixer::microsOf(long long samples) const
{
    return static_cast<long long>(std::llround(static_cast<long double>(samples) * 1000000.0L / m_info.GetFrequency()));
}

long long AudioMixer::GetDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    long long duration = 0;
    for (const Input& input : m_inputs)
        duration = std::max(duration, input.stream->GetDuration());
    return duration;
}

long long AudioMixer::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek != NoTime ? m_pendingSeek : microsOf(m_position);
}

void AudioMixer::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = time;
}

void AudioMixer::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek == NoTime)
        return;
    m_position = samplesOf(std::clamp(m_pendingSeek, 0LL, std::max(0LL, GetDuration())));
    m_pendingSeek = NoTime;
    for (Input& input : m_inputs)
        input.cursor->invalidate();
}

void AudioMixer::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (Input& input : m_inputs)
        input.cursor->releaseInternalData();
}

RefPtr<IDataAudio> AudioMixer::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek != NoTime)
        DoSeek();
    const long long total = samplesOf(GetDuration());
    if (m_position >= total)
        return nullptr;
    const long long start = m_position;
    const long long end = std::min(total, start + static_cast<long long>(BLOCK));
    const unsigned count = static_cast<unsigned>(end - start);
    const int channels = m_info.GetChannels();
    Samples::Planes sum = Samples::silence(channels, count);
    for (Input& input : m_inputs) {
        if (samplesOf(input.stream->GetDuration()) <= start) {
            input.cursor->invalidate();
            continue;
        }
        const float weight = static_cast<float>(input.value) / 100.0f;
        const Samples::Planes samples = input.cursor->fetch(start, end);
        for (int c = 0; c < channels; ++c) {
            auto& target = sum[static_cast<std::size_t>(c)];
            const auto& source = samples[static_cast<std::size_t>(c)];
            for (unsigned i = 0; i < count; ++i)
                target[i] += source[i] * weight;
        }
    }
    RefPtr<IDataAudio> block = Samples::fromPlanes(sum, count, m_info);
    block->SetTimeStamp(microsOf(start));
    block->SetDuration(microsOf(end) - microsOf(start));
    m_position = end;
    countRead();
    return block;
}

RefPtr<const Conf::IFormatCodecAudio> AudioMixer::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(m_info);
    return codec;
}

} // namespace Vorlix::Proc
