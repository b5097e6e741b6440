#include "AudioFilters.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <framealloc/DataAudioFF.h>

namespace Vorlix::Proc {

namespace {

constexpr long long microsPerSecond = 1000000;

long long samplesAt(long long time, int rate)
{
    return static_cast<long long>(static_cast<__int128>(time) * rate / microsPerSecond);
}

long long timeOfSample(long long sample, int rate)
{
    return static_cast<long long>(static_cast<__int128>(sample) * microsPerSecond / rate);
}

int planarTwin(int format)
{
    return format >= Conf::SampleFormatU8 && format <= Conf::SampleFormatDouble ? format + 5 : format;
}

RefPtr<IDataAudio> firstSamples(const IDataAudio& block, unsigned count)
{
    RefPtr<IDataAudio> cut = DataAudioFF::CreateBySampleCount(block.GetSampleInfo(), count);
    const std::size_t bytes = cut->GetPlaneSize();
    for (int plane = 0; plane < cut->GetPlaneCount(); ++plane)
        std::memcpy(cut->GetPlaneData(plane), block.GetPlaneData(plane), bytes);
    cut->SetTimeStamp(block.GetTimeStamp());
    return cut;
}

} // namespace

DurationTrimmerAudio::DurationTrimmerAudio(RefPtr<IStreamAudio> input, long long duration)
    : m_input(std::move(input))
    , m_duration(duration)
{ }

long long DurationTrimmerAudio::GetDuration() const
{
    const long long input = m_input->GetDuration();
    return input > 0 ? std::min(input, m_duration) : m_duration;
}

long long DurationTrimmerAudio::GetPosition()
{
    const long long position = m_input->GetPosition();
    return position == LLONG_MIN ? position : std::min(position, m_duration);
}

RefPtr<IDataAudio> DurationTrimmerAudio::Read()
{
    RefPtr<IDataAudio> block = m_input->Read();
    if (!block || block->GetTimeStamp() >= m_duration)
        return nullptr;
    if (block->GetTimeStamp() + block->GetDuration() > m_duration) {
        const int rate = std::max(1, block->GetSampleInfo().GetFrequency());
        const long long keep = samplesAt(m_duration - block->GetTimeStamp(), rate);
        if (keep <= 0)
            return nullptr;
        if (keep < block->GetSampleCount())
            block = firstSamples(*block, static_cast<unsigned>(keep));
        block->SetDuration(m_duration - block->GetTimeStamp());
    }
    countRead();
    return block;
}

AudioRechunker::AudioRechunker(RefPtr<IStreamAudio> input, long long pieceDuration)
    : m_input(std::move(input))
    , m_piece(std::max(1LL, pieceDuration))
{ }

void AudioRechunker::reset()
{
    m_store.clear();
    m_firstSample = -1;
    m_inputEnded = false;
}

long long AudioRechunker::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek >= 0)
        return m_pendingSeek;
    if (m_firstSample >= 0 && m_info.GetFrequency() > 0)
        return timeOfSample(m_firstSample, m_info.GetFrequency());
    return m_input->GetPosition();
}

void AudioRechunker::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = std::max(0LL, time);
    m_input->RequestSeek(m_pendingSeek, context);
}

void AudioRechunker::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    m_pendingSeek = -1;
    reset();
}

void AudioRechunker::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->ReleaseInternalData();
}

RefPtr<const Conf::IFormatCodecAudio> AudioRechunker::GetFormatCodec() const
{
    RefPtr<const Conf::IFormatCodecAudio> input = m_input->GetFormatCodec();
    if (!input)
        return input;
    RefPtr<Conf::IFormatCodecAudio> codec = input->Clone();
    codec->SetSampleFormat(planarTwin(codec->GetSampleFormat()));
    return codec;
}

bool AudioRechunker::append(const IDataAudio& block)
{
    const Conf::SampleInfo info = block.GetSampleInfo();
    const Conf::SampleInfo twin(planarTwin(info.GetSampleFormat()), info.GetFrequency(), info.GetChannelLayout());
    if (m_firstSample < 0) {
        m_info = twin;
        m_store.assign(static_cast<std::size_t>(std::max(1, twin.GetChannels())), {});
        m_firstSample = samplesAt(block.GetTimeStamp(), twin.GetFrequency());
    } else if (twin != m_info) {
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(info.GetBytesPerSample());
    const std::size_t samples = block.GetSampleCount();
    const int channels = static_cast<int>(m_store.size());
    if (info.IsPlanar()) {
        for (int channel = 0; channel < channels && channel < block.GetPlaneCount(); ++channel) {
            const std::uint8_t* data = block.GetPlaneData(channel);
            m_store[channel].insert(m_store[channel].end(), data, data + samples * width);
        }
    } else {
        const std::uint8_t* data = block.GetPlaneData(0);
        for (int channel = 0; channel < channels; ++channel) {
            std::vector<std::uint8_t>& store = m_store[channel];
            const std::size_t offset = store.size();
            store.resize(offset + samples * width);
            for (std::size_t i = 0; i < samples; ++i)
                std::memcpy(store.data() + offset + i * width, data + (i * channels + channel) * width, width);
        }
    }
    return true;
}

RefPtr<IDataAudio> AudioRechunker::take(long long count, long long timeStamp, long long end)
{
    const std::size_t width = static_cast<std::size_t>(m_info.GetBytesPerSample());
    RefPtr<IDataAudio> piece = DataAudioFF::CreateBySampleCount(m_info, static_cast<unsigned>(count));
    for (std::size_t channel = 0; channel < m_store.size(); ++channel) {
        std::vector<std::uint8_t>& store = m_store[channel];
        std::memcpy(piece->GetPlaneData(static_cast<int>(channel)), store.data(), count * width);
        store.erase(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(count * width));
    }
    piece->SetTimeStamp(timeStamp);
    piece->SetDuration(std::max(1LL, end - timeStamp));
    m_firstSample += count;
    return piece;
}

RefPtr<IDataAudio> AudioRechunker::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek >= 0)
        DoSeek();
    for (;;) {
        if (m_firstSample >= 0) {
            const int rate = m_info.GetFrequency();
            const long long stored = static_cast<long long>(m_store.front().size() / m_info.GetBytesPerSample());
            // Piece k starts at sample floor(k * piece * rate / 1e6); find the piece of the first stored
            // sample and the border after it.
            const __int128 numerator = static_cast<__int128>(m_firstSample + 1) * microsPerSecond;
            const __int128 denominator = static_cast<__int128>(rate) * m_piece;
            const long long pieceIndex = static_cast<long long>((numerator + denominator - 1) / denominator) - 1;
            long long border
                = static_cast<long long>(static_cast<__int128>(pieceIndex + 1) * m_piece * rate / microsPerSecond);
            if (border <= m_firstSample)
                border = m_firstSample + 1;
            const long long wanted = border - m_firstSample;
            // Pieces that start on a border are stamped with its nominal time.
            const long long start
                = static_cast<long long>(static_cast<__int128>(pieceIndex) * m_piece * rate / microsPerSecond);
            const long long stamp = start == m_firstSample ? pieceIndex * m_piece : timeOfSample(m_firstSample, rate);
            if (stored >= wanted) {
                countRead();
                return take(wanted, stamp, (pieceIndex + 1) * m_piece);
            }
            if (m_inputEnded) {
                if (stored == 0)
                    return nullptr;
                countRead();
                return take(stored, stamp, timeOfSample(m_firstSample + stored, rate));
            }
        } else if (m_inputEnded) {
            return nullptr;
        }
        RefPtr<IDataAudio> block = m_input->Read();
        if (!block || !append(*block))
            m_inputEnded = true;
    }
}

AudioGenerator::AudioGenerator(const SettingsAudioGenerator& settings)
    : m_settings(settings)
    , m_info(settings.sampleFormat, settings.sampleRate, settings.channelLayout)
    , m_codec(Conf::IFormatCodecAudio::Create())
{
    if (!m_info.IsValid() || settings.samplesPerBuffer <= 0)
        VORLIX_THROW(InvalidArgumentException, "Incomplete audio generator settings");
    m_codec->SetSampleInfo(m_info);
    m_totalSamples = samplesAt(std::max(0LL, settings.duration), settings.sampleRate);
}

long long AudioGenerator::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_pendingSeek >= 0 ? m_pendingSeek : timeOfSample(m_sample, m_info.GetFrequency());
}

void AudioGenerator::RequestSeek(long long time, const RefPtr<IStream>&)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pendingSeek = std::clamp(time, 0LL, std::max(0LL, m_settings.duration));
}

void AudioGenerator::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek >= 0)
        m_sample = samplesAt(m_pendingSeek, m_info.GetFrequency());
    m_pendingSeek = -1;
}

RefPtr<IDataAudio> AudioGenerator::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pendingSeek >= 0)
        DoSeek();
    if (m_sample >= m_totalSamples)
        return nullptr;
    const long long count = std::min<long long>(m_settings.samplesPerBuffer, m_totalSamples - m_sample);
    RefPtr<IDataAudio> block = DataAudioFF::CreateBySampleCount(m_info, static_cast<unsigned>(count));
    const int rate = m_info.GetFrequency();
    block->SetTimeStamp(timeOfSample(m_sample, rate));
    block->SetDuration(timeOfSample(m_sample + count, rate) - timeOfSample(m_sample, rate));
    m_sample += count;
    countRead();
    return block;
}

} // namespace Vorlix::Proc
