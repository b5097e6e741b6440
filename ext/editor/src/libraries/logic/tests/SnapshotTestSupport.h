#pragma once

#include "Composition/SnapshotRequests.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/Image.h"

#include <QImage>

#include <memory>
#include <set>
#include <utility>

namespace CompositionTest {

// Asks for snapshots as the editing tools do: a temporary image names the answer.
class SnapshotRequester
    : public PubSub::Publisher<Composition::CompositionSnapshotRequest, Composition::RangeSnapshotRequest>,
      public PubSub::Subscriber<Composition::SnapshotNotification>
{
public:
    SnapshotRequester()
        : PubSub::Agent("SnapshotRequester")
    { }

    QImage composition(Media::Video const* video, long long time, Composition::CompositionSnapshotRequest::Level level,
        std::set<Composition::Range const*> excluded = {})
    {
        Types::Image token;
        subscribe(&token);
        publish(Composition::CompositionSnapshotRequest(&token, video, time, level, std::move(excluded)));
        unsubscribe(&token);
        return take();
    }

    QImage range(Composition::Range const* range, long long time, bool projectFrame)
    {
        Types::Image token;
        subscribe(&token);
        publish(Composition::RangeSnapshotRequest(
            &token, range, time, projectFrame, {}, {}, Composition::RangeSnapshotRequest::All));
        unsubscribe(&token);
        return take();
    }

    int answers = 0;

    void notify(Composition::SnapshotNotification const& notification) override
    {
        ++answers;
        m_image.reset(notification.image);
    }

private:
    QImage take()
    {
        QImage image = m_image ? m_image->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
        m_image.reset();
        return image;
    }

    std::unique_ptr<Types::Image> m_image;
};

} // namespace CompositionTest
