#include "AudioConverter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <glog/logging.h>

#include <corebase/Exception.h>
#include <framealloc/DataAudioFF.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace Vorlix::Proc {

namespace {

constexpr long long noTime = LLONG_MIN;

bool toLayout(int code, AVChannelLayout* layout)
{
    std::uint64_t mask = 0;
    switch (code) {
    case Conf::ChannelLayoutMono:
        mask = AV_CH_LAYOUT_MONO;
        break;
    case Conf::ChannelLayoutStereo:
        mask = AV_CH_LAYOUT_STEREO;
        break;
    case Conf::ChannelLayout2_1:
        mask = AV_CH_LAYOUT_2POINT1;
        break;
    case Conf::ChannelLayoutQuad:
        mask = AV_CH_LAYOUT_QUAD;
        break;
    case Conf::ChannelLayout5_1:
        mask = AV_CH_LAYOUT_5POINT1;
        break;
    default:
        return false;
    }
    return av_channel_layout_from_mask(layout, mask) == 0;
}

// Our sample format codes follow the decoder library's numbering.
AVSampleFormat toSampleFormat(int code)
{
    if (code < AV_SAMPLE_FMT_U8 || code > AV_SAMPLE_FMT_DBLP)
        return AV_SAMPLE_FMT_NONE;
    return static_cast<AVSampleFormat>(code);
}

} // namespace

AudioConverter::AudioConverter(RefPtr<IStreamAudio> input)
    : AudioFilterImpl(std::move(input))
    , m_nextTime(noTime)
{ }

AudioConverter::~AudioConverter()
{
    swr_free(&m_context);
}

void AudioConverter::SetOutputFormat(const Conf::SampleInfo& format)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_output = format;
    resetConversion();
}

Conf::SampleInfo AudioConverter::GetOutputFormat() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_output;
}

void AudioConverter::Initialize(const Core::Property& settings)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_settings = settings;
}

Core::Property AudioConverter::GetSettings() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_settings;
}

long long AudioConverter::GetPosition()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_nextTime != noTime)
        return m_nextTime;
    return m_input->GetPosition();
}

void AudioConverter::DoSeek()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->DoSeek();
    resetConversion();
}

RefPtr<const Conf::IFormatCodecAudio> AudioConverter::GetFormatCodec() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RefPtr<const Conf::IFormatCodecAudio> source = m_input->GetFormatCodec();
    if (!m_output.IsValid())
        return source;
    RefPtr<Conf::IFormatCodecAudio> codec = source ? source->Clone() : Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(m_output);
    return codec;
}

void AudioConverter::ReleaseInternalData()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_input->ReleaseInternalData();
    resetConversion();
}

void AudioConverter::resetConversion()
{
    swr_free(&m_context);
    m_contextInput = Conf::SampleInfo();
    m_nextTime = noTime;
    m_drained = false;
}

bool AudioConverter::ensureContext(const Conf::SampleInfo& inputFormat)
{
    if (m_context && m_contextInput == inputFormat)
        return true;
    swr_free(&m_context);
    AVChannelLayout inLayout {};
    AVChannelLayout outLayout {};
    if (!toLayout(inputFormat.GetChannelLayout(), &inLayout) || !toLayout(m_output.GetChannelLayout(), &outLayout))
        return false;
    const AVSampleFormat inFormat = toSampleFormat(inputFormat.GetSampleFormat());
    const AVSampleFormat outFormat = toSampleFormat(m_output.GetSampleFormat());
    if (inFormat == AV_SAMPLE_FMT_NONE || outFormat == AV_SAMPLE_FMT_NONE)
        return false;
    const int result = swr_alloc_set_opts2(&m_context, &outLayout, outFormat, m_output.GetFrequency(), &inLayout,
        inFormat, inputFormat.GetFrequency(), 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(m_context) < 0) {
        swr_free(&m_context);
        return false;
    }
    m_contextInput = inputFormat;
    return true;
}

RefPtr<IDataAudio> AudioConverter::convert(const IDataAudio* block)
{
    const int inCount = block ? static_cast<int>(block->GetSampleCount()) : 0;
    const int capacity = swr_get_out_samples(m_context, inCount);
    if (capacity <= 0)
        return nullptr;

    const int outPlanes = m_output.IsPlanar() ? m_output.GetChannels() : 1;
    const int samplesPerPlaneUnit = m_output.IsPlanar() ? 1 : m_output.GetChannels();
    const std::size_t bytesPerSample = static_cast<std::size_t>(m_output.GetBytesPerSample()) * samplesPerPlaneUnit;
    std::vector<std::vector<std::uint8_t>> scratch(outPlanes, std::vector<std::uint8_t>(capacity * bytesPerSample));
    std::vector<std::uint8_t*> outPointers(outPlanes);
    for (int p = 0; p < outPlanes; ++p)
        outPointers[p] = scratch[p].data();

    std::vector<const std::uint8_t*> inPointers;
    if (block) {
        for (int p = 0; p < block->GetPlaneCount(); ++p)
            inPointers.push_back(block->GetPlaneData(p));
    }
    const int converted
        = swr_convert(m_context, outPointers.data(), capacity, block ? inPointers.data() : nullptr, inCount);
    if (converted <= 0)
        return nullptr;

    RefPtr<IDataAudio> result = DataAudioFF::CreateBySampleCount(m_output, static_cast<unsigned>(converted));
    for (int p = 0; p < outPlanes; ++p)
        std::memcpy(result->GetPlaneData(p), scratch[p].data(), converted * bytesPerSample);
    return result;
}

RefPtr<IDataAudio> AudioConverter::stamp(RefPtr<IDataAudio> block)
{
    const long long rate = std::max(1, m_output.GetFrequency());
    const long long first = m_originTime + (m_stamped * 1000000 + rate / 2) / rate;
    m_stamped += static_cast<long long>(block->GetSampleCount());
    const long long next = m_originTime + (m_stamped * 1000000 + rate / 2) / rate;
    block->SetTimeStamp(first);
    block->SetDuration(std::max(1LL, next - first));
    m_nextTime = next;
    return block;
}

RefPtr<IDataAudio> AudioConverter::Read()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (;;) {
        RefPtr<IDataAudio> block = m_input->Read();
        if (!m_output.IsValid())
            return block;
        if (!block) {
            // Hand out what the resampler still holds, once.
            if (m_drained || !m_context)
                return nullptr;
            m_drained = true;
            RefPtr<IDataAudio> tail = convert(nullptr);
            return tail && m_nextTime != noTime ? stamp(tail) : nullptr;
        }
        if (m_nextTime == noTime) {
            m_nextTime = block->GetTimeStamp();
            m_originTime = m_nextTime;
            m_stamped = 0;
        }
        const Conf::SampleInfo inputFormat = block->GetSampleInfo();
        if (inputFormat == m_output && !m_context) {
            m_nextTime = block->GetTimeStamp() + block->GetDuration();
            // Blocks converted later count on from here.
            m_originTime = m_nextTime;
            m_stamped = 0;
            return block;
        }
        if (!ensureContext(inputFormat)) {
            LOG(ERROR) << "Audio converter cannot convert from format " << inputFormat.GetSampleFormat() << "/"
                       << inputFormat.GetFrequency() << "/" << inputFormat.GetChannelLayout();
            VORLIX_THROW(RuntimeException, "Audio conversion not possible");
        }
        RefPtr<IDataAudio> converted = convert(block.get());
        // The resampler may keep a short input block entirely; read on.
        if (converted)
            return stamp(converted);
    }
}

} // namespace Vorlix::Proc
