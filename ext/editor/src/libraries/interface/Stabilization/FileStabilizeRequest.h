#pragma once

#include "Message/Types.h"
#include "Types/String.h"

namespace Stabilization {

class Object;

// Asks the stabilization controller to stabilize the file at the routed path. Pointers are valid
// only while the request is delivered.
class FileStabilizeRequest : public ::Message::Types::Request<Types::String>
{
public:
    FileStabilizeRequest(Types::String const* path, Stabilization::Object const* settings, int videoStreamIndex,
        int audioStreamIndex, long long duration);
    ~FileStabilizeRequest() override;

    Stabilization::Object const* settings;
    int videoStreamIndex;
    int audioStreamIndex; // -1: every audio stream
    long long duration; // ms of source time
};

// Stops the stabilization of the file at the routed path.
class FileStabilizeCancelRequest : public ::Message::Types::Request<Types::String>
{
public:
    explicit FileStabilizeCancelRequest(Types::String const* path);
    ~FileStabilizeCancelRequest() override;
};

// The progress and the end of the stabilization of the file at the routed path.
class FileStabilizeNotification : public ::Message::Types::Notification<Types::String>
{
public:
    enum Status : int {
        Progress = 0,
        Produced = 1, // a new output file
        Reused = 2, // an output file without a new run, an earlier one of the same range and settings
        Failed = 3, // no output; errorCode says why
        Cancelled = 4,
    };

    FileStabilizeNotification(
        Types::String const* path, double progress, Types::String const* outputPath, int status, int errorCode);
    ~FileStabilizeNotification() override;

    double progress; // 0 to 1
    // Valid only while the notification is delivered; null in progress and cancel reports, empty on failure.
    Types::String const* outputPath;
    int status;
    int errorCode; // the processing error code of a failed run, 0 otherwise
};

} // namespace Stabilization
