#pragma once

#include <corebase/ScopedFunctionCall.h>

namespace Vorlix::Util {

// Inverts a flag for the life of the guard, and back when the scope is left, also by an exception.
// Nested guards on one flag give the first value back when both are gone.
class ScopedFlagInvert
{
public:
    explicit ScopedFlagInvert(bool& flag);
    ScopedFlagInvert(ScopedFlagInvert const&) = delete;
    ScopedFlagInvert& operator=(ScopedFlagInvert const&) = delete;

private:
    Vorlix::Core::ScopedFunctionCall m_call;
};

} // namespace Vorlix::Util
