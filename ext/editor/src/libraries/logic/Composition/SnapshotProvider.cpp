#include "Composition/SnapshotProvider.h"

namespace Composition {

SnapshotProvider::SnapshotProvider()
{
    subscribeAll("N5Media5VideoE");
    subscribeAll("N11Composition5RangeE");
}

SnapshotProvider::~SnapshotProvider()
{
    unsubscribeAll("N5Media5VideoE");
    unsubscribeAll("N11Composition5RangeE");
}

void SnapshotProvider::notify(CompositionSnapshotRequest const& request)
{
    Types::Image* image = createSnapshot(request.object, request.time, request.level, request.excludedRanges);
    publish(SnapshotNotification(request.image, image));
}

void SnapshotProvider::notify(RangeSnapshotRequest const& request)
{
    Types::Image* image = createSnapshot(request.object, request.time, request.projectFrame,
        request.excludedEffects, request.extraEffects, request.transformationLevel);
    publish(SnapshotNotification(request.image, image));
}

} // namespace Composition
