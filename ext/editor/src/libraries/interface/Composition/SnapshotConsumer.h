#pragma once

#include "Composition/SnapshotRequests.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <deque>
#include <memory>
#include <set>

namespace Composition {

// Asks the composition engine for one picture and gets it back within the same call: the request
// is answered during its own dispatch, routed to a key image that exists only for that call.
class SnapshotConsumer : public PubSub::Publisher<RangeSnapshotRequest, CompositionSnapshotRequest>,
                         public PubSub::Subscriber<SnapshotNotification>
{
public:
    SnapshotConsumer();
    ~SnapshotConsumer() override;

    // The range's picture at `time` (ms inside the range) without the effects of the excluded unique
    // ids, with the extra effects; null when nobody answered.
    std::unique_ptr<Types::Image> requestSnapshot(Composition::Range const* range, long long time, bool projectFrame,
        std::set<unsigned int> excludedEffects, std::deque<std::unique_ptr<Effect::Object const>> extraEffects,
        RangeSnapshotRequest::TransformationLevel level);
    // The video's composition at `time` (ms), read at `level`, with the given ranges; null when nobody
    // answered.
    std::unique_ptr<Types::Image> requestSnapshot(Media::Video const* video, long long time,
        CompositionSnapshotRequest::Level level, std::set<Composition::Range const*> ranges);

    // The picture an answer left that was not handed out yet (a second answer to one request
    // replaces the first); null between requests.
    Types::Image const* storedSnapshot() const { return m_stored.get(); }

    // Takes the answer's picture; the one held before is deleted.
    void notify(SnapshotNotification const& notification) override;

private:
    template <class Request> std::unique_ptr<Types::Image> ask(Types::Image const& key, Request const& request);

    std::unique_ptr<Types::Image> m_stored;
};

} // namespace Composition
