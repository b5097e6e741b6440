#include "AudioBlockFilter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <corebase/Exception.h>
#include <procbase/ImplNames.h>
#include <procbase/ProcException.h>

#include <framealloc/DataAudioFF.h>

#include "SampleLayout.h"

namespace Vorlix::Proc {

namespace {

constexpr long long kNoTime = std::numeric_limits<long long>::min();

long long samplesToUs(long long samples, int rate)
{
    return static_cast<long long>(static_cast<__int128>(samples) * 1000000 / rate);
}

} // namespace

RefPtr<IFilterAudioBlock> CreateAudioBlockFilter(const RefPtr<IStreamAudio>& input, const std::string& implName)
{
    if (!input)
        VORLIX_THROW(InvalidArgumentException, "Audio block filter without input");
    if (implName != ImplNames::DEFAULT)
        VORLIX_THROW(InvalidArgumentException, "No audio block filter implementation " + implName);
    return new AudioBlockFilter(input);
}

AudioBlockFilter::AudioBlockFilter(RefPtr<IStreamAudio> input)
    : AudioFilterImpl(std::move(input))
{ }

void AudioBlockFilter::SetBlockDuration(long long durationUs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_blockDuration = durationUs;
}

long long AudioBlockFilter::GetBlockDuration() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_blockDuration;
}

void AudioBlockFilter::Initialize(const Core::Property& settings)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const Core::Property* duration = settings.FindChild(TAG_BLOCK_DURATION))
        m_blockDuration = duration->GetInt().value_or(m_blockDuration);
}

Core::Property AudioBlockFilter::GetSettings() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Core::Property settings("audio_block");
    settings.SetChild(TAG_BLOCK_DURATION, m_blockDuration);
    return settings;
}

long long AudioBlockFilter::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_blockDuration > 0 && m_started && m_format.GetFrequency() > 0)
        return m_startTime + samplesToUs(m_emittedSamples, m_format.GetFrequency());
    return m_input->GetPosition();
}

void AudioBlockFilter::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    reset();
}

void AudioBlockFilter::reset()
{
    m_format = Conf::SampleInfo();
    m_pending.clear();
    m_offset = 0;
    m_pendingSamples = 0;
    m_held.reset();
    m_inputEnded = false;
    m_blockIndex = 0;
    m_startTime = 0;
    m_started = false;
    m_emittedSamples = 0;
}

long long AudioBlockFilter::gridSamples(long long index) const
{
    const __int128 product = static_cast<__int128>(index) * m_blockDuration * m_format.GetFrequency();
    return static_cast<long long>(product / 1000000);
}

void AudioBlockFilter::append(const IDataAudio& block)
{
    const std::size_t bytes = static_cast<std::size_t>(block.GetSampleCount()) * FrameBytes(m_format);
    const int planes = PlaneCount(m_format);
    if (block.GetPlaneCount() < planes || block.GetPlaneSize() < bytes)
        VORLIX_THROW(ProcException, "Audio block holds fewer bytes than its sample count");
    m_pending.resize(planes);
    for (int p = 0; p < planes; ++p) {
        const std::uint8_t* data = block.GetPlaneData(p);
        if (!data)
            VORLIX_THROW(ProcException, "Audio block without sample data");
        m_pending[p].insert(m_pending[p].end(), data, data + bytes);
    }
    m_pendingSamples += block.GetSampleCount();
}

RefPtr<IDataAudio> AudioBlockFilter::take(long long samples)
{
    RefPtr<IDataAudio> out = DataAudioFF::CreateBySampleCount(m_format, static_cast<unsigned>(samples));
    const std::size_t bytes = static_cast<std::size_t>(samples) * FrameBytes(m_format);
    for (std::size_t p = 0; p < m_pending.size(); ++p) {
        std::memcpy(out->GetPlaneData(static_cast<int>(p)), m_pending[p].data() + m_offset, bytes);
    }
    m_offset += bytes;
    m_pendingSamples -= samples;
    // Drop what has been taken once it outweighs what is left, so appends stay amortised.
    if (!m_pending.empty() && m_offset > m_pending.front().size() / 2) {
        for (auto& plane : m_pending)
            plane.erase(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(m_offset));
        m_offset = 0;
    }

    const int rate = m_format.GetFrequency();
    const long long begin = samplesToUs(m_emittedSamples, rate);
    m_emittedSamples += samples;
    out->SetTimeStamp(m_startTime + begin);
    out->SetDuration(samplesToUs(m_emittedSamples, rate) - begin);
    ++m_blockIndex;
    return out;
}

RefPtr<IDataAudio> AudioBlockFilter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_blockDuration <= 0)
        return m_input->Read();

    for (;;) {
        while (!m_held && !m_inputEnded
            && (!m_format.IsValid() || m_pendingSamples < gridSamples(m_blockIndex + 1) - gridSamples(m_blockIndex))) {
            RefPtr<IDataAudio> block = m_input->Read();
            if (!block) {
                m_inputEnded = true;
                break;
            }
            if (block->GetSampleCount() == 0)
                continue;
            const Conf::SampleInfo info = block->GetSampleInfo();
            if (FrameBytes(info) == 0 || info.GetFrequency() <= 0)
                VORLIX_THROW(ProcException, "Audio block of an unknown sample format");
            if (m_format.IsValid() && info != m_format) {
                // The grid is in samples of one format: finish it before the new one starts.
                m_held = block;
                break;
            }
            if (!m_format.IsValid()) {
                m_format = info;
                if (!m_started) {
                    const long long stamp = block->GetTimeStamp();
                    m_startTime = stamp == kNoTime ? 0 : stamp;
                    m_started = true;
                }
            }
            append(*block);
        }

        if (m_pendingSamples == 0) {
            if (!m_held)
                return nullptr;
            // Start a new grid in the held block's format, continuing the time line.
            m_startTime += samplesToUs(m_emittedSamples, m_format.GetFrequency());
            m_format = m_held->GetSampleInfo();
            m_pending.clear();
            m_offset = 0;
            m_blockIndex = 0;
            m_emittedSamples = 0;
            RefPtr<IDataAudio> held = std::move(m_held);
            m_held.reset();
            append(*held);
            continue;
        }

        const long long size = gridSamples(m_blockIndex + 1) - gridSamples(m_blockIndex);
        return take(std::min(std::max(size, 1LL), m_pendingSamples));
    }
}

} // namespace Vorlix::Proc
