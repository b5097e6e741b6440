#pragma once

#include "Media/Source.h"
#include "Message/Types.h"

#include <corebase/RefCountable.h>

namespace StaticPreview {
class Object;
}

namespace Media::Details {

// Asks the source controller for the processed stream of the routed media source. `settings`
// belongs to the requester and is valid during the dispatch only; `duration` is the length, in
// microseconds, of the range that shows the source; `output` is the composition's settings.
template <class M, class IStream, class Settings>
class StreamBuildRequest : public Message::Types::Request<Media::Source<M>>
{
public:
    StreamBuildRequest(Media::Source<M> const* source, Vorlix::RefPtr<IStream> stream, Settings const* settings,
        long long duration, M const* output)
        : ::Message::Types::Request<Media::Source<M>>(const_cast<Media::Source<M>*>(source))
        , stream(std::move(stream))
        , settings(settings)
        , duration(duration)
        , output(output)
    { }

    Vorlix::RefPtr<IStream> stream; // the decoded input
    Settings const* settings;
    long long duration;
    M const* output;
};

// The built stream, routed to the same source.
template <class M, class IStream> class StreamBuildNotification : public Message::Types::Notification<Media::Source<M>>
{
public:
    StreamBuildNotification(Media::Source<M> const* source, Vorlix::RefPtr<IStream> stream)
        : ::Message::Types::Notification<Media::Source<M>>(const_cast<Media::Source<M>*>(source))
        , stream(std::move(stream))
    { }

    Vorlix::RefPtr<IStream> stream;
};

// Asks for the static preview of the routed media source, made from `stream`.
template <class M, class IStream, class Settings>
class PreviewGenerateRequest : public Message::Types::Request<Media::Source<M>>
{
public:
    PreviewGenerateRequest(Media::Source<M> const* source, Vorlix::RefPtr<IStream> stream, Settings const* settings)
        : ::Message::Types::Request<Media::Source<M>>(const_cast<Media::Source<M>*>(source))
        , stream(std::move(stream))
        , settings(settings)
    { }

    Vorlix::RefPtr<IStream> stream;
    Settings const* settings;
};

// The new preview, routed to the same source. The receiver takes ownership of `preview`.
template <class M> class PreviewGenerateNotification : public Message::Types::Notification<Media::Source<M>>
{
public:
    PreviewGenerateNotification(Media::Source<M> const* source, StaticPreview::Object const* preview)
        : ::Message::Types::Notification<Media::Source<M>>(const_cast<Media::Source<M>*>(source))
        , preview(preview)
    { }

    StaticPreview::Object const* preview;
};

} // namespace Media::Details
