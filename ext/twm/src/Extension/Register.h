#pragma once

#include <functional>
#include <vector>

namespace Hypodermic {
class ContainerBuilder;
}

namespace Vorlix::TW::Extension {

using Registrator = std::function<void(Hypodermic::ContainerBuilder&)>;

// Tray, dock, editor link; the runner offers the modules to them in this order.
extern const std::vector<Registrator> EXTENSION_REGISTRATORS;

// Runs every registrator in order; an empty one throws std::bad_function_call.
void Register(Hypodermic::ContainerBuilder& builder);
void Register(Hypodermic::ContainerBuilder& builder, std::vector<Registrator> const& registrators);

} // namespace Vorlix::TW::Extension
