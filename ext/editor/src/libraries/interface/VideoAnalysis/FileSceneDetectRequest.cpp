#include "VideoAnalysis/FileSceneDetectRequest.h"

namespace VideoAnalysis {

// The bus routes by the subscription object; the messages never change it.
FileSceneDetectRequest::FileSceneDetectRequest(SubscriptionObject const* subscription, Types::String const* path)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , path(path)
{ }

FileSceneDetectRequest::~FileSceneDetectRequest() = default;

CancelRequest::CancelRequest(SubscriptionObject const* subscription)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
{ }

CancelRequest::~CancelRequest() = default;

} // namespace VideoAnalysis
