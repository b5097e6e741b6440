#pragma once

#include "Composition/SnapshotRequests.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

namespace Composition {

// Answers snapshot requests during the publish call that carries them.
class SnapshotProvider : public PubSub::Publisher<SnapshotNotification>,
                         public PubSub::Subscriber<CompositionSnapshotRequest, RangeSnapshotRequest>
{
public:
    SnapshotProvider();
    ~SnapshotProvider() override;

    void notify(CompositionSnapshotRequest const& request) override;
    void notify(RangeSnapshotRequest const& request) override;

    // New images for the caller, or null.
    virtual Types::Image* createSnapshot(Media::Video const* video, long long time,
        CompositionSnapshotRequest::Level level, std::set<Composition::Range const*> const& excludedRanges)
        = 0;
    virtual Types::Image* createSnapshot(Composition::Range const* range, long long time, bool projectFrame,
        std::set<unsigned int> const& excludedEffects,
        std::deque<std::unique_ptr<Effect::Object const>> const& extraEffects,
        RangeSnapshotRequest::TransformationLevel transformationLevel)
        = 0;
};

} // namespace Composition
