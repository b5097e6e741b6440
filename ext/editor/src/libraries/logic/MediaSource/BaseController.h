#pragma once

#include "MediaSource/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "StaticPreview/Object.h"

#include <corebase/Exception.h>

#include <typeinfo>

namespace Media {

// Answers stream-build and preview requests for every media source of one kind, during their
// dispatch: builds the processed stream or the static preview and publishes it routed to the
// same source. Failures of the processing service leave notify before anything is published.
template <class M, class IStream, class Settings>
class BaseController
    : public PubSub::Subscriber<Details::StreamBuildRequest<M, IStream, Settings>,
          Details::PreviewGenerateRequest<M, IStream, Settings>>,
      public PubSub::Publisher<Details::StreamBuildNotification<M, IStream>, Details::PreviewGenerateNotification<M>>
{
public:
    using SourceType = Media::Source<M>;
    using StreamPtr = Vorlix::RefPtr<IStream>;
    using StreamBuildRequest = Details::StreamBuildRequest<M, IStream, Settings>;
    using StreamBuildNotification = Details::StreamBuildNotification<M, IStream>;
    using PreviewGenerateRequest = Details::PreviewGenerateRequest<M, IStream, Settings>;
    using PreviewGenerateNotification = Details::PreviewGenerateNotification<M>;

    void notify(StreamBuildRequest const& request) override
    {
        requireInput(request.stream, request.settings);
        StreamPtr const built
            = buildStream(request.object, *request.settings, request.stream, request.output, request.duration);
        this->publish(StreamBuildNotification(request.object, built));
    }

    ~BaseController() override = default;

    // `duration` in microseconds.
    virtual StreamPtr buildStream(SourceType const* source, Settings const& settings, StreamPtr const& stream,
        M const* output, long long duration)
        = 0;
    // A new preview owned by the caller.
    virtual StaticPreview::Object* generatePreview(
        SourceType const* source, Settings const& settings, StreamPtr const& stream)
        = 0;

    void notify(PreviewGenerateRequest const& request) override
    {
        requireInput(request.stream, request.settings);
        StaticPreview::Object* preview = generatePreview(request.object, *request.settings, request.stream);
        this->publish(PreviewGenerateNotification(request.object, preview));
    }

protected:
    BaseController() { this->subscribeAll(typeid(SourceType).name()); }

private:
    static void requireInput(StreamPtr const& stream, Settings const* settings)
    {
        if (!stream || !settings)
            VORLIX_THROW(Vorlix::InvalidArgumentException, "A source request without its stream or settings");
    }
};

} // namespace Media
