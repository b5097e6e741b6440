#include "Core/AudioDecoderImpl.h"

#include "Core/SourceCache.h"

#include <AudioAlg/AudioAlg.h>
#include <StreamTemplates/BufferStream.h>

#include <framealloc/DataAudioFF.h>
#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/IStreamReader.h>
#include <procbase/ImplNames.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Core {

namespace {

using Vorlix::RefPtr;
namespace Conf = Vorlix::Conf;
namespace Proc = Vorlix::Proc;

constexpr long long pieceDuration = 5000; // one level per 5 ms
constexpr std::size_t samplesPerBuffer = 12000; // one minute of levels

// The root mean square over all planes of a piece, plane by plane.
double rmsOf(Proc::IDataAudio const& piece)
{
    Conf::SampleInfo const format(piece.GetSampleInfo().GetSampleFormat(), -1, Conf::ChannelLayoutNone);
    double squares = 0.0;
    int const planes = piece.GetPlaneCount();
    for (int plane = 0; plane < planes; ++plane) {
        Proc::AudioRef const ref {static_cast<int>(piece.GetSampleCount()), format,
            const_cast<std::uint8_t*>(piece.GetPlaneData(plane)), piece.GetPlaneSize()};
        double const rms = Proc::EstimateLevel(ref).rms;
        squares += rms * rms;
    }
    return planes > 0 ? std::sqrt(squares / planes) : 0.0;
}

} // namespace

AudioDecoderImpl::AudioDecoderImpl(Types::String const& path, int index, RefPtr<Proc::IStreamAudio> const& stream,
    long long durationMs, bool withPreview, Vorlix::Core::CoreManager& coreManager,
    std::shared_ptr<SourceCache> sources)
    : m_path(path)
    , m_index(index)
    , m_stream(stream)
    , m_coreManager(coreManager)
    , m_durationMs(durationMs)
    , m_sources(std::move(sources))
{
    if (withPreview)
        m_previewPositions.insert(0);
}

AudioDecoderImpl::~AudioDecoderImpl() = default;

RefPtr<Proc::IStreamAudio> AudioDecoderImpl::streamPreview(long long) const
{
    return m_preview;
}

void AudioDecoderImpl::execute(Task::Object::Reporter* reporter)
{
    try {
        if (!m_stream)
            decode();
        if (m_stream)
            m_preview = levelPreview(reporter);
    } catch (std::exception const&) {
        // What was built stays.
    }
    if (m_stream)
        m_stream->ReleaseInternalData();
}

void AudioDecoderImpl::decode()
{
    std::string const path = m_path.toUtf8().toStdString();
    RefPtr<Proc::IStreamReader> source = m_sources ? m_sources->open(path) : Vorlix::ClientAPI::OpenSource(path);
    RefPtr<Proc::IStreamAudio> decoded
        = m_coreManager.GetCodecFactory()->CreateDecoderAudio(source->GetStream(m_index));
    if (!decoded)
        return;
    m_stream = m_coreManager.GetFilterFactory()->CreateFilterAudio(
        decoded, Proc::SettingsFilterDurationTrimmer(m_durationMs * 1000), Proc::ImplNames::DEFAULT);
}

RefPtr<Proc::IStreamAudio> AudioDecoderImpl::levelPreview(Task::Object::Reporter* reporter)
{
    if (!m_stream || m_previewPositions.empty())
        return nullptr;
    Conf::SampleInfo info;
    info.Init(Conf::SampleFormatU8, 200, Conf::ChannelLayoutMono);

    RefPtr<Proc::IStreamAudio> pieces = m_coreManager.GetFilterFactory()->CreateFilterAudio(
        m_stream, Proc::SettingsFilterAudioRechunker(pieceDuration), Proc::ImplNames::DEFAULT);
    if (!pieces)
        return nullptr;
    pieces->RequestSeek(0, nullptr);
    pieces->DoSeek();

    std::vector<double> levels;
    double peak = 0.0;
    try {
        for (;;) {
            if (reporter)
                reporter->report(-1.0);
            RefPtr<Proc::IDataAudio> piece = pieces->Read();
            if (!piece)
                break;
            double const level = rmsOf(*piece);
            // Levels of 100 and more are no measurement.
            if (level < 100) {
                levels.push_back(level);
                peak = std::max(peak, level);
            } else {
                levels.push_back(0.0);
            }
        }
    } catch (Task::Object::Cancel const&) {
        // Reading stops; the checks below end the preview.
    }

    try {
        if (reporter)
            reporter->report(-1.0);
        RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
        codec->SetSampleInfo(info);
        RefPtr<Proc::BufferStream<Proc::IStreamAudio, true>> preview(
            new Proc::BufferStream<Proc::IStreamAudio, true>(codec));
        double const normaliser = std::clamp(peak, 0.01, 100.0);
        for (std::size_t offset = 0; offset < levels.size(); offset += samplesPerBuffer) {
            if (reporter)
                reporter->report(-1.0);
            std::size_t const count = std::min(samplesPerBuffer, levels.size() - offset);
            RefPtr<Proc::IDataAudio> buffer
                = Proc::DataAudioFF::CreateBySampleCount(info, static_cast<unsigned>(count));
            std::uint8_t* bytes = buffer->GetPlaneData(0);
            for (std::size_t i = 0; i < count; ++i)
                bytes[i] = static_cast<std::uint8_t>(std::clamp(levels[offset + i] / normaliser * 255.0, 0.0, 255.0));
            buffer->SetTimeStamp(static_cast<long long>(offset) * pieceDuration);
            preview->Push(buffer);
        }
        if (reporter)
            reporter->report(-1.0);
        return preview;
    } catch (Task::Object::Cancel const&) {
        return nullptr;
    }
}

} // namespace Core
