#include "Composition/SnapshotConsumer.h"

namespace Composition {

SnapshotConsumer::SnapshotConsumer() = default;

SnapshotConsumer::~SnapshotConsumer() = default;

template <class Request>
std::unique_ptr<Types::Image> SnapshotConsumer::ask(Types::Image const& key, Request const& request)
{
    subscribe(&key);
    struct Unsubscribe
    {
        SnapshotConsumer* consumer;
        Types::Image const* key;
        ~Unsubscribe() { consumer->unsubscribe(key); }
    } const unsubscribe {this, &key};
    this->publish(request);
    return std::move(m_stored);
}

std::unique_ptr<Types::Image> SnapshotConsumer::requestSnapshot(Composition::Range const* range, long long time,
    bool projectFrame, std::set<unsigned int> excludedEffects,
    std::deque<std::unique_ptr<Effect::Object const>> extraEffects, RangeSnapshotRequest::TransformationLevel level)
{
    m_stored.reset();
    Types::Image const key;
    RangeSnapshotRequest const request(
        &key, range, time, projectFrame, std::move(excludedEffects), std::move(extraEffects), level);
    return ask(key, request);
}

std::unique_ptr<Types::Image> SnapshotConsumer::requestSnapshot(Media::Video const* video, long long time,
    CompositionSnapshotRequest::Level level, std::set<Composition::Range const*> ranges)
{
    m_stored.reset();
    Types::Image const key;
    CompositionSnapshotRequest const request(&key, video, time, level, std::move(ranges));
    return ask(key, request);
}

void SnapshotConsumer::notify(SnapshotNotification const& notification)
{
    m_stored.reset(notification.image);
}

} // namespace Composition
