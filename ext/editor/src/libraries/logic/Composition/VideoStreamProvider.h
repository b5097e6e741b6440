#pragma once

#include "Composition/Controller.h"
#include "Composition/EngineVideo.h"
#include "Composition/StreamProvider.h"
#include "Media/Video.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/IStreamVideo.h>

#include <set>
#include <string>

namespace Media {
class OverlaySource;
}

namespace Composition {

// The content of a composition's video graph: each range's processed stream, black in the gaps of
// the main level, transitions, the frame rate and cut window, and each range's small preview.
class Controller::VideoStreamProvider
    : public StreamProvider<Media::Video, Vorlix::Proc::IStreamVideo, Composition::EngineVideo>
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

protected:
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> prepareStream(
        SlaveType const& slave, Composition::EngineVideo* engine) override;
    bool generatePreview(SlaveType const& slave, Composition::EngineVideo* engine) override;
    void detachEngine(Composition::EngineVideo* engine) override;
    void syncSlaves(Composition::EngineVideo* engine) override;
    void fillSettings(Composition::EngineVideo* engine) override;
    void fillHoles(Composition::EngineVideo* engine) override;
    void fillTransitions(Composition::EngineVideo* engine) override;

    // Overlay steps; the overlay bridge fills them in.
    virtual void syncOverlayResources(Composition::EngineVideo* engine);
    virtual void updateOverlays(Composition::EngineVideo* engine, std::set<Media::OverlaySource const*> const& leftOut);

private:
    mutable Vorlix::Proc::SettingsResizer m_previewResize;
};

} // namespace Composition
