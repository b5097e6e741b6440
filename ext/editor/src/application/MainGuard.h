#pragma once

#include <functional>

// The exception handler around the editor's whole life: an exception is logged with its full
// diagnostic information and then thrown on unchanged.
namespace MainGuard {

int run(std::function<int()> const& body);

} // namespace MainGuard
