#pragma once

#include "Stabilization/ICreatorFileStabilizer.h"

namespace Stabilization {

// Makes the file stabilizers of stabilization tasks, over the process's media core.
class ExecutorFactory : public ICreatorFileStabilizer
{
public:
    ExecutorFactory();
    ~ExecutorFactory() override;

    FileStabilizer* CreateFileStabilizer(Types::String const& path, int videoStream, int audioStream,
        Stabilization::Object const* parameters, long long durationMs) override;
};

} // namespace Stabilization
