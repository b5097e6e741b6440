#pragma once

#include <functional>
#include <vector>

namespace Hypodermic {
class ContainerBuilder;
}

namespace Vorlix::TW {

using ModuleRegistration = std::function<void(Hypodermic::ContainerBuilder&)>;

// The modules of the capture program, registered in this order: the common module, then the capturing module.
extern std::vector<ModuleRegistration> AVAILABLE_TW_MODULES;

// Every module of the list, then the capturing handler. A host calls this or RegisterHandlers, not both: each
// call adds one more handler.
void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder);
// Only the capturing handler, for a host that registers the modules itself.
void RegisterHandlers(Hypodermic::ContainerBuilder& builder);

} // namespace Vorlix::TW
