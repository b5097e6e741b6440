#include "Core/VideoDecoderImpl.h"

#include "Core/Orientation.h"
#include "Core/SourceCache.h"

#include <glog/logging.h>

#include <formatconf/IFormatCodecVideo.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/IStreamReader.h>
#include <procbase/ImplNames.h>

#include <algorithm>

namespace Core {

namespace {

using Vorlix::RefPtr;
namespace Conf = Vorlix::Conf;
namespace Proc = Vorlix::Proc;

// Frames larger than this on a side are reduced before the preview resize.
constexpr unsigned largestSide = 4096;

bool isImage(RefPtr<Proc::IStreamVideo> const& stream)
{
    RefPtr<Conf::IFormatCodecVideo const> codec = stream ? stream->GetFormatCodec() : nullptr;
    if (!codec)
        return false;
    Vorlix::Core::Property const tree = codec->GetProperty();
    Vorlix::Core::Property const* flag = tree.FindChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG);
    return flag && flag->GetBool().value_or(false);
}

struct Turn
{
    bool horizontal;
    bool vertical;
    int quarters; // > 0 clockwise, < 0 counter-clockwise
};

Turn turnOf(int orientation)
{
    switch (orientation) {
    case 2:
        return {true, false, 0};
    case 3:
        return {false, false, 2};
    case 4:
        return {false, true, 0};
    case 5:
        return {false, true, 1};
    case 6:
        return {false, false, 1};
    case 7:
        return {false, true, -1};
    case 8:
        return {false, false, -1};
    default:
        return {false, false, 0};
    }
}

} // namespace

VideoDecoderImpl::VideoDecoderImpl(Types::String const& path, int index, RefPtr<Proc::IStreamVideo> const& stream,
    std::set<long long> const& previewPositions, long long durationMs, Vorlix::Core::CoreManager& coreManager,
    std::shared_ptr<SourceCache> sources)
    : m_path(path)
    , m_index(index)
    , m_stream(stream)
    , m_previewPositions(previewPositions)
    , m_coreManager(coreManager)
    , m_durationMs(durationMs)
    , m_sources(std::move(sources))
{ }

VideoDecoderImpl::~VideoDecoderImpl() = default;

RefPtr<Proc::IStreamVideo> VideoDecoderImpl::streamPreview(long long position) const
{
    return m_previews.at(position);
}

void VideoDecoderImpl::execute()
{
    for (long long position : m_previewPositions)
        m_previews[position] = nullptr;
    try {
        if (!m_stream)
            decode();
        if (m_stream && !m_previewPositions.empty())
            makePreviews();
    } catch (std::exception const&) {
        // What was built stays; the provider copes with a missing stream or preview.
    }
    if (m_stream)
        m_stream->ReleaseInternalData();
}

void VideoDecoderImpl::decode()
{
    std::string const path = m_path.toUtf8().toStdString();
    RefPtr<Proc::IStreamReader> source = m_sources ? m_sources->open(path) : Vorlix::ClientAPI::OpenSource(path);
    RefPtr<Proc::IStreamRaw> raw = source->GetStream(m_index);
    RefPtr<Proc::IStreamVideo> decoded = m_coreManager.GetCodecFactory()->CreateDecoderVideo(raw);
    if (!decoded)
        return;
    bool const image = isImage(decoded);
    int const orientation = image ? Orientation::imageOrientation(path, decoded->GetFormatCodec())
                                  : Orientation::videoOrientation(decoded);

    auto filters = m_coreManager.GetFilterFactory();
    RefPtr<Proc::IStreamVideo> stream = decoded;
    if (!image) {
        stream = filters->CreateFilterVideo(decoded, Proc::SettingsDeinterlace(0, 1), Proc::ImplNames::DEFAULT);
        if (stream)
            stream = filters->CreateFilterVideo(
                stream, Proc::SettingsFilterDurationTrimmer(m_durationMs * 1000), Proc::ImplNames::DEFAULT);
    }
    m_stream = stream;
    if (!m_stream)
        return;

    RefPtr<Proc::IFilterEffectsVideo> effects = filters->CreateEffectsVideo(m_stream, Proc::ImplNames::DEFAULT);
    if (!effects)
        return;
    Turn const turn = turnOf(orientation);
    if (turn.horizontal || turn.vertical) {
        effects->AddEffect(Proc::SettingsEffectFlip(turn.horizontal, turn.vertical));
        m_stream = effects;
    }
    Proc::SettingsEffectTranspose transpose;
    for (int i = 0; i < turn.quarters; ++i)
        transpose.AddAngle90();
    for (int i = 0; i > turn.quarters; --i)
        transpose.SubAngle90();
    if (transpose.GetAngle() != 0) {
        effects->AddEffect(transpose);
        m_stream = effects;
    }
}

void VideoDecoderImpl::makePreviews()
{
    Proc::SettingsResizer const resize(110, 110, 1, 1, 2, 4, 9);
    RefPtr<Proc::IEffectVideo> resizer = m_coreManager.GetEffectFactory()->CreateEffectVideo(
        Proc::IResize::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    if (!resizer)
        return;
    resizer->SetSettings(resize);
    Proc::SettingsStreamOneFrame const oneFrame(1);
    bool const image = isImage(m_stream);

    RefPtr<Proc::IStreamVideo> latest;
    for (long long position : m_previewPositions) {
        if (!latest || !image) {
            m_stream->RequestSeek(image ? 0 : position * 1000, nullptr);
            m_stream->DoSeek();
            RefPtr<Proc::IDataVideo> frame = m_stream->Read();
            if (!frame) {
                LOG(ERROR) << "Can not read frame for preview stream at position " << position;
                continue;
            }
            Conf::FrameInfo const info = frame->GetFrameInfo();
            if (std::max(info.width, info.height) > largestSide) {
                Proc::SettingsResizer reduced = resize;
                reduced.width = largestSide;
                reduced.height = largestSide;
                resizer->SetSettings(reduced);
                resizer->Process(frame);
                resizer->SetSettings(resize);
            }
            resizer->Process(frame);
            RefPtr<Proc::IStreamOneFrameVideo> preview = Proc::StreamOneFrameVideo::Create(frame);
            preview->Configure(oneFrame);
            latest = preview;
        }
        m_previews[position] = latest;
    }
}

} // namespace Core
