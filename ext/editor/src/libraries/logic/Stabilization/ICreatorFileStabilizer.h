#pragma once

namespace Types {
class String;
}

namespace Stabilization {

class Object;
class FileStabilizer;

// Makes the executors of stabilization tasks.
class ICreatorFileStabilizer
{
public:
    virtual ~ICreatorFileStabilizer() = default;
    // A new stabilizer of one range of a file (source path, video and audio stream index, parameters,
    // duration in ms), owned by the caller; null when none can be made.
    virtual FileStabilizer* CreateFileStabilizer(Types::String const& path, int videoStream, int audioStream,
        Stabilization::Object const* parameters, long long durationMs)
        = 0;
};

} // namespace Stabilization
