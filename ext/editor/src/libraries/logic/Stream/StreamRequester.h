#pragma once

#include <memory>
#include <string>
#include <utility>

#include <QTimer>
#include <boost/function.hpp>

#include "PubSub/Agent.h"
#include "Stream/View.h"

// Asks the stream service for a decoded stream of one media item and calls back once, when the
// stream has become available. Checked on a 100 ms timer rather than on the availability hook, so
// the callback never runs inside the provider's publication (it may delete the requester).
template <class M, class I> class StreamRequester : public Stream::View<M, I>
{
public:
    using StreamType = Stream::Object<M, I>;
    using Callback = boost::function<void(StreamRequester const*)>;

    StreamRequester(M const* media, Callback callback, std::string agentName = "StreamRequester")
        : PubSub::Agent(std::move(agentName))
        , m_request(new StreamType)
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this, callback]() {
            if (!m_request->isAvailable)
                return;
            m_timer.stop();
            if (callback)
                callback(this);
        });
        m_timer.start();
        m_request->source = media;
        m_request->isUsing = true;
        Stream::View<M, I>::doAdd(m_request.get(), false);
    }

    ~StreamRequester() override
    {
        m_timer.stop();
        Stream::View<M, I>::doRemove(m_request.get());
        Stream::View<M, I>::forget(m_request.get());
    }

    StreamRequester(const StreamRequester&) = delete;
    StreamRequester& operator=(const StreamRequester&) = delete;

    StreamType const* request() const { return m_request.get(); }
    // The served stream; none until the request is available.
    Vorlix::RefPtr<I> stream() const { return m_request->impl; }

private:
    std::unique_ptr<StreamType> m_request;
    QTimer m_timer;
};
