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
    int audioStreamIndex; // -1 when none
    long long duration; // ms of source time
};

// Stops the stabilization of the file at the routed path.
class FileStabilizeCancelRequest : public ::Message::Types::Request<Types::String>
{
public:
    explicit FileStabilizeCancelRequest(Types::String const* path);
    ~FileStabilizeCancelRequest() override;
};

} // namespace Stabilization
