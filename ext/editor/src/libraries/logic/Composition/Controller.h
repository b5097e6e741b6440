#pragma once

#include "Composition/BaseController.h"

#include <memory>
#include <set>

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Composition {

// The render engine of compositions: owns them (through its base) and serves their output streams
// through a video and an audio stream provider. Range edits are gathered for 10 ms before the
// providers look at them.
class Controller : public BaseController
{
public:
    class VideoStreamProvider;
    class AudioStreamProvider;
    static constexpr int deferMs = 10;

    Controller();
    ~Controller() override;

    VideoStreamProvider& videoProvider() const { return *m_videoProvider; }
    AudioStreamProvider& audioProvider() const { return *m_audioProvider; }

protected:
    using BaseController::audioAdded;
    using BaseController::audioChanged;
    using BaseController::audioRemoved;
    using BaseController::compositionAdded;
    using BaseController::compositionRemoved;
    using BaseController::rangeAdded;
    using BaseController::rangeChanged;
    using BaseController::rangeRemoved;
    using BaseController::videoAdded;
    using BaseController::videoChanged;
    using BaseController::videoRemoved;

    void compositionAdded(Composition::Object const* composition) override;
    void compositionRemoved(Composition::Object const* composition) override;
    void videoAdded(Media::Video const* video) override;
    void videoChanged(Media::Video const* video) override;
    void videoRemoved(Media::Video const* video) override;
    void audioAdded(Media::Audio const* audio) override;
    void audioChanged(Media::Audio const* audio) override;
    void audioRemoved(Media::Audio const* audio) override;
    void rangeAdded(Composition::Range const* range) override;
    void rangeChanged(Composition::Range const* range) override;
    void rangeRemoved(Composition::Range const* range) override;

    void markAsDirty(Composition::Object const* composition);
    void updateDirtyCompositions();

    std::set<Composition::Object const*> dirtyCompositions;

private:
    template <class Child>
    static Composition::Object const* parentOf(
        std::map<Child const*, Composition::Object const*> const& parents, Child const* child);

    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_scheduler;
    std::unique_ptr<VideoStreamProvider> m_videoProvider;
    std::unique_ptr<AudioStreamProvider> m_audioProvider;
};

} // namespace Composition
