#pragma once

#include "Composition/Controller.h"
#include "Composition/EngineVideo.h"
#include "Composition/OverlayList.h"
#include "Composition/SnapshotProvider.h"
#include "Composition/StreamProvider.h"
#include "Media/Video.h"
#include "Overlay/VideoOverlayController.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/IStreamVideo.h>

#include <QSet>

#include <set>
#include <string>

namespace Media {
class OverlaySource;
}

namespace Composition {

// The content of a composition's video graph: each range's processed stream, black in the gaps of
// the main level, transitions, the frame rate and cut window, and each range's small preview.
class Controller::VideoStreamProvider
    : public StreamProvider<Media::Video, Vorlix::Proc::IStreamVideo, Composition::EngineVideo>,
      public Composition::SnapshotProvider
{
public:
    using Base = StreamProvider<Media::Video, Vorlix::Proc::IStreamVideo, Composition::EngineVideo>;
    static constexpr int filledLevel = 16;
    static constexpr int previewWidth = 110;
    static constexpr int previewHeight = 62;

    explicit VideoStreamProvider(std::string const& agentName);
    ~VideoStreamProvider() override;

    // A new record for the engine's output size and resize mode.
    Vorlix::Proc::SettingsResizer projectResizeSettings(Composition::EngineVideo const* engine) const;
    // One record shared by every call, refilled each time.
    Vorlix::Proc::SettingsResizer const& previewResizeSettings() const;

    // The enabled overlay ranges of the engine's composition, in stacking order, without leftOut.
    OverlayList usedOverlays(Composition::EngineVideo* engine, QSet<Media::OverlaySource const*> leftOut) const;
    // Rebuilds the scene of the overlay on its renderer's thread; duration in milliseconds. An empty
    // list leaves the overlay without a scene.
    void fillOverlay(Vorlix::RefPtr<Vorlix::Proc::GraphicsSceneOverlay> const& overlay,
        Vorlix::Conf::FrameInfo const& frame, long long duration, OverlayList const& overlays);
    // Draws the engine's overlays (but leftOut) and hands the overlay videos over.
    void updateOverlay(Composition::EngineVideo* engine, QSet<Media::OverlaySource const*> leftOut);
    // Keeps one stream request per video resource that the drawn overlays name.
    virtual void syncOverlayResources(Composition::EngineVideo* engine);

    Types::Image* createSnapshot(Media::Video const* video, long long time, CompositionSnapshotRequest::Level level,
        std::set<Composition::Range const*> const& excludedRanges) override;
    Types::Image* createSnapshot(Composition::Range const* range, long long time, bool projectFrame,
        std::set<unsigned int> const& excludedEffects,
        std::deque<std::unique_ptr<Effect::Object const>> const& extraEffects,
        RangeSnapshotRequest::TransformationLevel transformationLevel) override;

    // Shared by every engine of this provider, keyed by resource name.
    VideoOverlayController& videoOverlayController() { return m_videoOverlays; }

protected:
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> prepareStream(
        SlaveType const& slave, Composition::EngineVideo* engine) override;
    bool generatePreview(SlaveType const& slave, Composition::EngineVideo* engine) override;
    void releaseSlaves(Composition::EngineVideo* engine) override;
    void syncSlaves(Composition::EngineVideo* engine) override;
    void fillSettings(Composition::EngineVideo* engine) override;
    void fillHoles(Composition::EngineVideo* engine) override;
    void fillTransitions(Composition::EngineVideo* engine) override;

private:
    bool isEngine(Composition::EngineVideo const* engine) const;
    Types::Image* overlaySnapshot(Composition::EngineVideo* engine, Composition::Range const* range,
        Media::OverlaySource const* overlay, long long time);
    Types::Image* mediaSnapshot(Composition::EngineVideo* engine, Composition::Range const* range,
        Media::Source<Media::Video> const* media, long long time, bool projectFrame,
        std::set<unsigned int> const& excludedEffects,
        std::deque<std::unique_ptr<Effect::Object const>> const& extraEffects,
        RangeSnapshotRequest::TransformationLevel transformationLevel);

    mutable Vorlix::Proc::SettingsResizer m_previewResize;
    VideoOverlayController m_videoOverlays;
};

} // namespace Composition
