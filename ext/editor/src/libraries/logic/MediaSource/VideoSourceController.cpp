#include "MediaSource/VideoSourceController.h"

#include "Effect/EffectHelper.h"
#include "Effect/SettingsRequester.h"
#include "EmptyStream/EmptyStream.h"
#include "Envelope/Envelope.h"
#include "FrameToImage/FrameToImage.h"
#include "Types/Image.h"

#include <FiltersSpecial/FrameStretch.h>
#include <boost/exception/diagnostic_information.hpp>
#include <formatconf/IFormatCodecVideo.h>
#include <glog/logging.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsFilters.h>
#include <libSettings/SettingsTransform.h>
#include <mediahub/CoreManager.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>
#include <procbase/TimeToProgress.h>

#include <QHash>
#include <QImage>

#include <climits>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>
#include <utility>

#include "MediaSource/CoreAccess.h"

namespace Media {

namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
using Vorlix::RefPtr;

namespace {

using Details::effects;
using Details::filters;
using Details::required;

bool isImage(RefPtr<Proc::IStreamVideo> const& stream)
{
    RefPtr<Conf::IFormatCodecVideo const> const codec = stream ? stream->GetFormatCodec() : nullptr;
    if (!codec)
        return false;
    Vorlix::Core::Property const tree = codec->GetProperty();
    Vorlix::Core::Property const* flag = tree.FindChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG);
    return flag && flag->GetBool().value_or(false);
}

// The size and pixel aspect of the stream's own frames; an empty frame when it tells none.
Conf::FrameInfo frameInfoOf(RefPtr<Proc::IStreamVideo> const& stream)
{
    RefPtr<Conf::IFormatCodecVideo const> const codec = stream ? stream->GetFormatCodec() : nullptr;
    return codec ? codec->GetFrameInfo() : Conf::FrameInfo {};
}

// The stream's frame rate; 0/1 when it has none.
Vorlix::Core::Ratio frameRateOf(RefPtr<Proc::IStreamVideo> const& stream)
{
    RefPtr<Conf::IFormatCodecVideo const> const codec = stream ? stream->GetFormatCodec() : nullptr;
    if (codec) {
        Vorlix::Core::Property const tree = codec->GetProperty();
        if (Vorlix::Core::Property const* fps = tree.FindChild(Conf::IFormatCodecVideo::TAG_FPS)) {
            if (auto const ratio = fps->GetRatio(); ratio && ratio->den > 0)
                return *ratio;
        }
    }
    return {0, 1};
}

// Exact comparison of two non-negative rationals with positive denominators.
bool lower(Vorlix::Core::Ratio const& a, Proc::SettingsFilterFrameRate const& b)
{
    return static_cast<__int128>(a.num) * b.denominator < static_cast<__int128>(b.numerator) * a.den;
}

Proc::SettingsFilterFrameRate projectRate(Media::Video const* output)
{
    if (!output || output->frameRateN <= 0 || output->frameRateD <= 0)
        return Proc::SettingsFilterFrameRate(30000, 1001);
    return Proc::SettingsFilterFrameRate(output->frameRateN, output->frameRateD);
}

RefPtr<Proc::IStreamVideo> frameRateFilter(RefPtr<Proc::IStreamVideo> const& stream, Media::Video const* output)
{
    return required(
        filters().CreateFilterVideo(stream, projectRate(output), Proc::ImplNames::DEFAULT), "a frame-rate filter");
}

RefPtr<Proc::IClipEffectsVideo> effectsFilter(RefPtr<Proc::IStreamVideo> const& stream)
{
    return required(filters().CreateClipEffectsVideo(stream, Proc::ImplNames::DEFAULT), "an effects filter");
}

Proc::TimeToProgress linear(long long end)
{
    return Proc::TimeToProgress(0, end, &Proc::TimeToProgress::Linear);
}

} // namespace

struct SourceController::VideoSourceController::Split
{
    Effect::EffectList statics;
    Effect::EffectList pips;
    Effect::EffectList remaining;
    bool transparentLetterbox = false;
    bool upload = false;
};

// Clips of one file at one place, thousands of them in a long project, each get a preview of the same picture:
// they share one copy of its pixels instead of holding one each. Only the latest pictures are kept to compare with,
// so what this holds of its own stays small.
class SourceController::VideoSourceController::RecentPictures
{
public:
    // The picture, or an earlier one with the same pixels.
    QPixmap shared(QPixmap const& picture)
    {
        QImage const pixels = picture.toImage();
        uint const key = qHashBits(pixels.constBits(), std::size_t(pixels.sizeInBytes()), uint(pixels.width()));
        std::lock_guard<std::mutex> const lock(m_mutex);
        for (auto found = m_pictures.find(key); found != m_pictures.end() && found.key() == key; ++found) {
            if (found->size() == picture.size() && found->toImage() == pixels)
                return *found;
        }
        m_pictures.insert(key, picture);
        m_order.push_back(key);
        if (m_order.size() > kKept) {
            auto const oldest = m_pictures.find(m_order.front());
            if (oldest != m_pictures.end())
                m_pictures.erase(oldest);
            m_order.pop_front();
        }
        return picture;
    }

private:
    static constexpr std::size_t kKept = 32;
    std::mutex m_mutex;
    QMultiHash<uint, QPixmap> m_pictures;
    std::deque<uint> m_order;
};

SourceController::VideoSourceController::VideoSourceController()
    : PubSub::Agent("VideoSourceController")
    , m_recentPictures(std::make_unique<RecentPictures>())
{ }

SourceController::VideoSourceController::~VideoSourceController() = default;

SourceController::VideoSourceController::Split SourceController::VideoSourceController::splitEffects(
    SourceType const* source) const
{
    Split split;
    Effect::EffectHelper const helper;
    split.remaining = source->effects;
    split.statics = helper.removeAllStaticEffects(split.remaining);
    split.pips = helper.removeAllPiPEffects(split.remaining);
    bool const envelope = source->cropEnvelope || source->moveEnvelope;
    split.transparentLetterbox = envelope || !source->effects.empty();
    split.upload = envelope || !split.pips.empty() || !split.remaining.empty();
    return split;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::buildStream(
    SourceType const* source, Resizer const& resizer, Stream const& stream, Media::Video const* output,
    long long duration)
{
    Split const split = splitEffects(source);
    Conf::FrameInfo const clipFrame = frameInfoOf(stream);
    std::string implName;
    Stream current = prepareStream(source, resizer, stream, split.transparentLetterbox);
    current = applyEffects(split.statics, current, clipFrame, implName);
    current = uploadStream(split.upload, current, implName);
    current = applyTimings(source, current, duration, output);
    current = applyTransform(source, current, true, implName);
    current = applyEffects(split.remaining, current, clipFrame, implName);
    current = applyResize(resizer, current, implName);
    current = applyTransform(source, current, false, implName);
    current = applyEffects(split.pips, current, clipFrame, implName);
    current = applyFades(source, current);
    return applyRepeat(source, current, duration, output);
}

StaticPreview::ImageObject* SourceController::VideoSourceController::generatePreview(
    SourceType const* source, Resizer const& resizer, Stream const& stream)
{
    Split const split = splitEffects(source);
    Conf::FrameInfo const clipFrame = frameInfoOf(stream);
    std::string implName;
    Stream current = prepareStream(source, resizer, stream, split.transparentLetterbox);
    current = applyEffects(split.statics, current, clipFrame, implName);
    current = uploadStream(split.upload, current, implName);
    current = applyTransform(source, current, true, implName);
    current = applyEffects(split.remaining, current, clipFrame, implName);
    current = applyResize(resizer, current, implName);
    current = applyTransform(source, current, false, implName);
    current = applyEffects(split.pips, current, clipFrame, implName);
    // Clips of one file share the preview stream, and an earlier preview has read its frame.
    current->RequestSeek(0, nullptr);
    current->DoSeek();
    RefPtr<Proc::IDataVideo> const frame = current->Read();
    std::unique_ptr<Types::Image> image(frame ? frameToImage(frame, Qt::black) : nullptr);
    // No picture is no preview: the range is previewed again later.
    if (!image || image->isNull())
        return nullptr;
    *image = Types::Image(m_recentPictures->shared(*image));
    return new StaticPreview::ImageObject(image.release());
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::prepareStream(
    SourceType const*, Resizer const& resizer, Stream const& stream, bool transparentLetterbox) const
{
    Resizer copy = resizer;
    if (isImage(stream))
        copy.detail = 9;
    if (transparentLetterbox && copy.method == Resizer::Letterbox) {
        copy.method = Resizer::FitTransparent;
        copy.quality = 4;
    }
    // The resize filter always runs on the processor (FFMPEG); the record has no name field for it.
    return required(filters().CreateFilterVideo(stream, copy, Proc::ImplNames::DEFAULT), "a resize filter");
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyEffects(
    Effect::EffectList const& list, Stream const& stream, Conf::FrameInfo const& clipFrame, std::string& implName) const
{
    if (list.empty())
        return stream;
    long long const duration = stream->GetDuration();
    RefPtr<Proc::IClipEffectsVideo> filter;
    for (Effect::Object const* effect : list) {
        Effect::SettingsRequester const requester(effect, clipFrame);
        if (requester.implName == Proc::ImplNames::OGL)
            implName = Proc::ImplNames::OGL;
        else if (implName.empty())
            implName = requester.implName;
        if (!filter)
            filter = effectsFilter(stream);
        // An effect the catalogue gave no settings for is left out.
        if (!requester.settings)
            continue;
        RefPtr<Proc::IEffectVideo> const made
            = effects().CreateEffectVideo(requester.settings->GetClassId(), implName, nullptr);
        if (!made) {
            LOG(ERROR) << "No effect for settings class " << requester.settings->GetClassId();
            continue;
        }
        made->SetProgress(linear(duration));
        made->SetSettings(*requester.settings);
        filter->AddEffect(made);
    }
    return filter;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::uploadStream(
    bool upload, Stream const& stream, std::string& implName) const
{
    if (!upload)
        return stream;
    implName = Proc::ImplNames::OGL;
    RefPtr<Proc::IClipEffectsVideo> const filter = effectsFilter(stream);
    filter->AddEffect(
        required(effects().CreateEffectVideo(Proc::SettingsFrameUploader::CLASS_ID, Proc::ImplNames::OGL, nullptr),
            "a frame uploader"));
    return filter;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyTimings(
    SourceType const* source, Stream const& stream, long long duration, Media::Video const* output) const
{
    if (isImage(stream))
        return frameRateFilter(Proc::FrameStretch::Create(stream, duration), output);

    Stream current = stream;
    if (lower(frameRateOf(current), projectRate(output)))
        current = frameRateFilter(current, output);

    // A first frame held over the whole duration keeps its speed.
    return Details::applyWindow(source, current, stream->GetDuration(), duration, !source->repeatFirstFrame);
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyTransform(
    SourceType const* source, Stream const& stream, bool crop, std::string& implName) const
{
    Animation::TransformationEnvelope const* envelope = crop ? source->cropEnvelope : source->moveEnvelope;
    if (!envelope)
        return stream;
    implName = Proc::ImplNames::OGL;
    RefPtr<Proc::IClipEffectsVideo> const filter = effectsFilter(stream);
    Proc::SettingsEffectTransform settings;
    settings.mode = 1;
    settings.function = Envelope::envelopeFunction(
        source->from * 1000, source->sourceDuration * 1000, (source->to - source->from) * 1000, envelope);
    settings.crop = crop;
    RefPtr<Proc::IEffectVideo> const effect = required(
        effects().CreateEffectVideo(Proc::SettingsEffectTransform::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr),
        "a transform effect");
    effect->SetSettings(settings);
    effect->SetProgress(linear(stream->GetDuration()));
    filter->AddEffect(effect);
    return filter;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyResize(
    Resizer const& resizer, Stream const& stream, std::string& implName) const
{
    RefPtr<Proc::IClipEffectsVideo> const filter = effectsFilter(stream);
    if (implName.empty())
        implName = Proc::ImplNames::FFMPEG;
    RefPtr<Proc::IEffectVideo> const effect
        = required(effects().CreateEffectVideo(resizer.GetClassId(), implName, nullptr), "a resize effect");
    effect->SetProgress(linear(stream->GetDuration()));
    effect->SetSettings(resizer);
    filter->AddEffect(effect);
    return filter;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyFades(
    SourceType const* source, Stream const& stream) const
{
    if (source->fadeIn == 0 && source->fadeOut == 0)
        return stream;
    RefPtr<Proc::IClipEffectsVideo> const filter = effectsFilter(stream);
    RefPtr<Proc::IEffectVideo> const effect
        = required(effects().CreateEffectVideo(
                       Proc::SettingsEffectVideoAlphaEnvelope::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr),
            "an alpha envelope");
    Envelope::GainFunction const fade = Envelope::fadeFunction(source->fadeIn * 1000, source->fadeOut * 1000);
    effect->SetProgress(Proc::TimeToProgress(0, filter->GetDuration(),
        [fade](long long const& t, long long const& s, long long const& e) { return fade(t, s, e); }));
    filter->AddEffect(effect);
    return filter;
}

SourceController::VideoSourceController::Stream SourceController::VideoSourceController::applyRepeat(
    SourceType const* source, Stream const& stream, long long duration, Media::Video const* output) const
{
    if (!source->repeatFirstFrame)
        return stream;
    RefPtr<Proc::IDataVideo> frame;
    try {
        stream->RequestSeek(0, nullptr);
        stream->DoSeek();
        frame = stream->Read();
    } catch (std::exception const& error) {
        LOG(ERROR) << "Exception has been caught while gathering first frame. Details: "
                   << boost::diagnostic_information(error);
        frame = nullptr;
    }
    Stream result;
    if (frame) {
        RefPtr<Proc::IStreamOneFrameVideo> const one = Proc::StreamOneFrameVideo::Create(frame);
        one->Configure(Proc::SettingsStreamOneFrame(1));
        result = frameRateFilter(Proc::FrameStretch::Create(one, duration), output);
    } else {
        result = EmptyStream::create(output, duration);
    }
    stream->ReleaseInternalData();
    return result;
}

} // namespace Media
