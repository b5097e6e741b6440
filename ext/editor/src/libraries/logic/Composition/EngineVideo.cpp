#include "Composition/EngineVideo.h"

#include "Composition/Object.h"
#include "Media/Source.h"
#include "Media/Video.h"

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsComposition.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include <numeric>

namespace Composition {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

Proc::SettingsFilterFrameRate frameRateOf(Media::Video const& video)
{
    long long num = video.frameRateN > 0 ? video.frameRateN : 30000;
    long long den = video.frameRateD > 0 ? video.frameRateD : 1001;
    long long const divisor = std::gcd(num, den);
    return Proc::SettingsFilterFrameRate(num / divisor, den / divisor);
}

long long lengthMs(Composition::Object const* composition)
{
    return composition && composition->range ? composition->range->to - composition->range->from : 0;
}

} // namespace

EngineVideo::EngineVideo(Request const* stream)
    : StreamEngine(stream)
{
    Media::Video const defaults;
    Media::Video const& video = stream && stream->source ? *stream->source : defaults;
    RefPtr<Proc::IFilterFactory> const filters = Vorlix::Core::CoreManager::Instance().GetFilterFactory();

    mainMap = filters->CreateSmartMapVideo(Proc::ImplNames::DEFAULT);
    topMap = filters->CreateSmartMapVideo(Proc::ImplNames::DEFAULT);
    setCanvas();
    Proc::SettingsFilterFrameRate const rate = frameRateOf(video);

    overlayProvider = new Proc::GraphicsSceneOverlay();
    overlayProvider->SetRenderHints(QFlags<QPainter::RenderHint>(15));

    RefPtr<Proc::IStreamVideo> chain = topMap;
    if (!video.forExport)
        chain = filters->CreateCompositionFilterVideo(chain, Proc::SettingsFrameUploader(), Proc::ImplNames::DEFAULT);
    overlayFilter = filters->CreateOverlayFilter(chain, Proc::ImplNames::DEFAULT);
    overlayFilter->SetOverlayProvider(overlayProvider);
    cutController
        = filters->CreateCompositionCutController(Proc::SettingsFilterCutController(), Proc::ImplNames::DEFAULT);
    RefPtr<Proc::IStreamVideo> const cut = cutController->Apply(RefPtr<Proc::IStreamVideo>(overlayFilter));
    frameRateFilter = filters->CreateCompositionFrameRate(cut, rate, Proc::ImplNames::DEFAULT);
    output = Proc::IStreamVideoLockable::Create(frameRateFilter);
}

EngineVideo::~EngineVideo()
{
    // Placements first: their handles reach into the maps.
    mappedStreams.clear();
    fillerStreams.clear();
    mappedEffects.clear();
}

void EngineVideo::setCanvas()
{
    Media::Video const defaults;
    Media::Video const& video = stream && stream->source ? *stream->source : defaults;
    Proc::SettingsFilterFrameRate const rate = frameRateOf(video);
    Vorlix::Conf::FrameInfo const canvas(
        static_cast<unsigned>(std::max(video.width, 1)), static_cast<unsigned>(std::max(video.height, 1)));
    long long const intervalUs = rate.denominator * 1000000 / rate.numerator;
    mainMap->SetCanvas(canvas, intervalUs);
    topMap->SetCanvas(canvas, intervalUs);
}

RefPtr<Proc::ISmartMapVideo> EngineVideo::level2map(int level)
{
    return level == TOP_LEVEL ? topMap : mainMap;
}

RefPtr<Proc::IStreamVideo> EngineVideo::impl()
{
    return output;
}

// Every reader comes through the output, so its lock alone keeps readers out during a rebuild.
// Holding the maps' locks as well would invert the reading order (frame rate, cut window and
// overlay, then the maps) whenever the rebuild sets the rate or seeks the output.
void EngineVideo::lock()
{
    output->Lock();
}

void EngineVideo::unlock()
{
    output->Unlock();
}

void EngineVideo::fixup()
{
    setCanvas();
    long long const len = lengthMs(composition);
    if (len <= 0)
        return;
    long long const mainDuration = mainMap->GetDuration();
    if (mainDuration > -1000 && mainDuration < 1000) {
        if (RefPtr<Proc::IStreamVideo> base = createEmptyStream(len * 1000))
            fillerStreams.append(mainMap->AddStream(base, 0, 0));
    }
    fillerStreams.append(topMap->AddStream(mainMap, 0, -1));
    RefPtr<Proc::IEffectVideo> const blender
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
            Proc::SettingsEffectImageBlender::CLASS_ID, Proc::ImplNames::OGL, nullptr);
    if (blender)
        mappedEffects.append(topMap->AddEffect(blender, 0, len * 1000));
}

bool EngineVideo::isReady() const
{
    if (!StreamEngine::isReady())
        return false;
    for (auto const& entry : overlayStreams) {
        if (!entry.second || !entry.second->isAvailable)
            return false;
    }
    return true;
}

RefPtr<Proc::IEffect> EngineVideo::createTransitionEffect(unsigned classId)
{
    return Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
        classId, Proc::ImplNames::DEFAULT, nullptr);
}

long long EngineVideo::previewTime(Media::Source<Media::Video> const* source) const
{
    if (!source)
        return 0;
    return source->reversed ? source->sourceDuration - source->from : source->from;
}

} // namespace Composition
