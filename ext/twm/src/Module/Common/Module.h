#pragma once

namespace Hypodermic {
class ContainerBuilder;
}

namespace Vorlix::TW::Module::Common {

// Registers the common factory and the common module; each is built from the container.
void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder);

} // namespace Vorlix::TW::Module::Common
