#include "Utility/ScopedFlagInvert.h"

namespace Vorlix::Util {

namespace {
void invert(bool& flag)
{
    flag ^= true;
}
} // namespace

ScopedFlagInvert::ScopedFlagInvert(bool& flag)
    : m_call([&flag] { invert(flag); })
{
    invert(flag);
}

} // namespace Vorlix::Util
