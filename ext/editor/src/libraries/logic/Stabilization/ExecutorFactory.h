#pragma once

#include "Stabilization/ICreatorFileStabilizer.h"

namespace Stabilization {

// The factory of file stabilizers. Not built yet: it makes none.
class ExecutorFactory : public ICreatorFileStabilizer
{
public:
    ExecutorFactory();
    ~ExecutorFactory() override;

    FileStabilizer* CreateFileStabilizer(Types::String const& path, int videoStream, int audioStream,
        Stabilization::Object const* parameters, long long durationMs) override;
};

} // namespace Stabilization
