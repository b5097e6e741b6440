#pragma once

#include "MediaSource/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

namespace Media {

// Asks the source controller for the processed stream of a media source. The answer arrives
// during the constructor; afterwards `result` holds it, or is empty when nobody answered.
template <class M, class IStream, class Settings>
class StreamBuilder : public PubSub::Subscriber<Details::StreamBuildNotification<M, IStream>>,
                      public PubSub::Publisher<Details::StreamBuildRequest<M, IStream, Settings>>
{
public:
    using Request = Details::StreamBuildRequest<M, IStream, Settings>;
    using Notification = Details::StreamBuildNotification<M, IStream>;

    StreamBuilder(Media::Source<M> const* source, Vorlix::RefPtr<IStream> const& stream, Settings const& settings,
        long long duration, M const* output)
        : PubSub::Agent("StreamBuilder")
    {
        this->subscribe(source);
        this->publish(Request(source, stream, &settings, duration, output));
    }

    // The last answer wins.
    void notify(Notification const& message) override { result = message.stream; }

    Vorlix::RefPtr<IStream> result;
};

} // namespace Media
