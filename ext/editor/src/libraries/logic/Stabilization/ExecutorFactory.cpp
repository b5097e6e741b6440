#include "Stabilization/ExecutorFactory.h"

namespace Stabilization {

ExecutorFactory::ExecutorFactory() = default;
ExecutorFactory::~ExecutorFactory() = default;

FileStabilizer* ExecutorFactory::CreateFileStabilizer(
    Types::String const&, int, int, Stabilization::Object const*, long long)
{
    return nullptr;
}

} // namespace Stabilization
