#include "libSettings/Settings.h"

#include <stdexcept>
#include <string>

#include <corebase/AddStack.h>

namespace Vorlix::Proc {

Settings::~Settings() = default;

bool Settings::IsEqualTo(const Settings&) const
{
    VORLIX_THROW_STD(
        std::logic_error("Not implemented comparison for settings CLASS_ID=" + std::to_string(GetClassId())));
}

} // namespace Vorlix::Proc
