#pragma once

#include "PubSub/Publisher.h"

// Usage records of the timeline scene go out through one short-lived publisher each.
namespace TimelineSceneStatistics {

template <class Notification> void publish(Notification const& notification)
{
    class Helper : public PubSub::Publisher<Notification>
    {
    public:
        Helper()
            : PubSub::Agent("TimelineScene::StatisticsHelper")
        { }
    };
    Helper().publish(notification);
}

} // namespace TimelineSceneStatistics
