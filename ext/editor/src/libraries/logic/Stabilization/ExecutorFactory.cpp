#include "Stabilization/ExecutorFactory.h"

#include "Stabilization/FileStabilizerImpl.h"

#include <mediahub/CoreManager.h>

namespace Stabilization {

ExecutorFactory::ExecutorFactory() = default;
ExecutorFactory::~ExecutorFactory() = default;

FileStabilizer* ExecutorFactory::CreateFileStabilizer(Types::String const& path, int videoStream, int audioStream,
    Stabilization::Object const* parameters, long long durationMs)
{
    return new FileStabilizerImpl(
        Vorlix::Core::CoreManager::Instance(), path, videoStream, audioStream, parameters, durationMs);
}

} // namespace Stabilization
