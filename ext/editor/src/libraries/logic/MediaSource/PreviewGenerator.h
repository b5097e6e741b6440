#pragma once

#include "MediaSource/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "StaticPreview/Object.h"

#include <memory>

namespace Media {

// Asks the source controller for the static preview of a media source. The answer arrives during
// the constructor; `preview` then owns it (empty when nobody answered) and frees it with itself.
template <class M, class IStream, class Settings>
class PreviewGenerator : public PubSub::Subscriber<Details::PreviewGenerateNotification<M>>,
                         public PubSub::Publisher<Details::PreviewGenerateRequest<M, IStream, Settings>>
{
public:
    using Request = Details::PreviewGenerateRequest<M, IStream, Settings>;
    using Notification = Details::PreviewGenerateNotification<M>;

    PreviewGenerator(Media::Source<M> const* source, Vorlix::RefPtr<IStream> const& stream, Settings const& settings)
        : PubSub::Agent("PreviewGenerator")
    {
        this->subscribe(source);
        this->publish(Request(source, stream, &settings));
    }

    // A later answer replaces (and frees) an earlier one.
    void notify(Notification const& message) override { preview.reset(message.preview); }

    std::unique_ptr<StaticPreview::Object const> preview;
};

} // namespace Media
