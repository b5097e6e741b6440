#include "AudioMixer.h"

#include <algorithm>

#include <corebase/Exception.h>

namespace Vorlix::Proc {

AudioMixer::AudioMixer() = default;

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
    Conf::SampleInfo info = m_info;
    if (!m_inputs.empty()) {
        if (RefPtr<const Conf::IFormatCodecAudio> codec = m_inputs.front().stream->GetFormatCodec()) {
            const Conf::SampleInfo first = codec->GetSampleInfo();
            if (first.IsValid())
                info = first;
        }
    }
    setInfo(info);
    for (Input& input : m_inputs)
        input.cursor = std::make_unique<Samples::Cursor>(input.stream, m_info);
}

long long AudioMixer::GetDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    long long duration = 0;
    for (const Input& input : m_inputs)
        duration = std::max(duration, input.stream->GetDuration());
    return duration;
}

void AudioMixer::seekTo(long long timeUs)
{
    m_position = samplesOf(timeUs);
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
    long long start = 0;
    long long end = 0;
    if (!nextBlock(start, end))
        return nullptr;
    const unsigned count = static_cast<unsigned>(end - start);
    const int channels = m_info.GetChannels();
    Samples::Planes sum = Samples::silence(channels, count);
    for (Input& input : m_inputs) {
        if (samplesOf(input.stream->GetDuration()) <= start) {
            input.cursor->invalidate();
            continue;
        }
        Samples::mixInto(sum, input.cursor->fetch(start, end), static_cast<float>(input.value) / 100.0f);
    }
    return emit(sum, start, end);
}

} // namespace Vorlix::Proc
