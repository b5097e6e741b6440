#pragma once

#include "Composition/StreamEngine.h"

#include <mediahub/ICompositionFilterFactory.h>
#include <mediahub/IStreamLockable.h>
#include <overlaybridge/GraphicsSceneOverlay.h>

#include <map>
#include <string>

namespace Resource {
class Video;
}

namespace Composition {

// The video engine: ranges of every level but 32 on mainMap; mainMap and the ranges of level 32 on
// topMap; then frame upload (not for export), overlays, the cut window, the frame rate and the
// lockable output.
class EngineVideo : public StreamEngine<Media::Video, Vorlix::Proc::IStreamVideo, Vorlix::Proc::ISmartMapVideo,
                        Vorlix::Proc::IMappedStreamVideo>
{
public:
    static constexpr int TOP_LEVEL = 32;

    explicit EngineVideo(Request const* stream);
    ~EngineVideo() override;

    Vorlix::RefPtr<Vorlix::Proc::ISmartMapVideo> level2map(int level) override;
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> impl() override;
    void lock() override;
    void unlock() override;
    void fixup() override;
    // Also every overlay video's request is available.
    bool isReady() const override;
    Vorlix::RefPtr<Vorlix::Proc::IEffect> createTransitionEffect(unsigned classId) override;
    // The reversed source's frame at its from lies at sourceDuration - from.
    long long previewTime(Media::Source<Media::Video> const* source) const override;

    Vorlix::RefPtr<Vorlix::Proc::ISmartMapVideo> mainMap;
    Vorlix::RefPtr<Vorlix::Proc::ISmartMapVideo> topMap;
    Vorlix::RefPtr<Vorlix::Proc::ICompositionCutController> cutController;
    Vorlix::RefPtr<Vorlix::Proc::ICompositionFrameRate> frameRateFilter;
    Vorlix::RefPtr<Vorlix::Proc::GraphicsSceneOverlay> overlayProvider;
    Vorlix::RefPtr<Vorlix::Proc::IOverlayFilter> overlayFilter;
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideoLockable> output;
    std::map<std::string, Request const*> overlayStreams; // resource name -> overlay video request
    std::map<std::string, Resource::Video const*> overlayResources;

private:
    // Empty stretches of the maps follow the served format, which may change between rebuilds.
    void setCanvas();
};

} // namespace Composition
