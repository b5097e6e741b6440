// Only built while the common module's library is not: registers nothing.
#include "Module/Common/Module.h"

namespace Vorlix::TW::Module::Common {

void RegisterModuleIoC(Hypodermic::ContainerBuilder&)
{ }

} // namespace Vorlix::TW::Module::Common
