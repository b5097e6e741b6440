#include "ModuleRunner/Registration.h"

#include "Module/Capturing/Module.h"
#include "Module/CapturingHandler.h"
#include "Module/Common/Module.h"

#include <Hypodermic/Hypodermic.h>

namespace Vorlix::TW {

std::vector<ModuleRegistration> AVAILABLE_TW_MODULES = {
    &Module::Common::RegisterModuleIoC,
    &Module::Capturing::RegisterModuleIoC,
};

void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder)
{
    for (auto const& registration : AVAILABLE_TW_MODULES)
        registration(builder); // an empty entry throws std::bad_function_call
    RegisterHandlers(builder);
}

void RegisterHandlers(Hypodermic::ContainerBuilder& builder)
{
    builder.registerType<CapturingHandler>().as<Module::IHandler>();
}

} // namespace Vorlix::TW
