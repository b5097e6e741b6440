#include "Stabilization/FileStabilizeRequest.h"

namespace Stabilization {

// The bus routes by the path object; the messages never change it.
FileStabilizeRequest::FileStabilizeRequest(Types::String const* path, Stabilization::Object const* settings,
    int videoStreamIndex, int audioStreamIndex, long long duration)
    : ::Message::Types::Request<Types::String>(const_cast<Types::String*>(path))
    , settings(settings)
    , videoStreamIndex(videoStreamIndex)
    , audioStreamIndex(audioStreamIndex)
    , duration(duration)
{ }

FileStabilizeRequest::~FileStabilizeRequest() = default;

FileStabilizeCancelRequest::FileStabilizeCancelRequest(Types::String const* path)
    : ::Message::Types::Request<Types::String>(const_cast<Types::String*>(path))
{ }

FileStabilizeCancelRequest::~FileStabilizeCancelRequest() = default;

FileStabilizeNotification::FileStabilizeNotification(
    Types::String const* path, double progress, Types::String const* outputPath, int status, int errorCode)
    : ::Message::Types::Notification<Types::String>(const_cast<Types::String*>(path))
    , progress(progress)
    , outputPath(outputPath)
    , status(status)
    , errorCode(errorCode)
{ }

FileStabilizeNotification::~FileStabilizeNotification() = default;

} // namespace Stabilization
