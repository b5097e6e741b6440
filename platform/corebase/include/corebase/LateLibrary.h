#pragma once

namespace Vorlix::Core {

// Libraries opened when first used rather than with the program. A library or function that is not there
// ends the process with the loader's message and status, as a program whose libraries are missing ends.
void* OpenLibraryOrExit(const char* file);
void* LibraryFunctionOrExit(void* library, const char* name);

// Sets `function` to the library's function of that name.
template <typename Function> void ResolveOrExit(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(LibraryFunctionOrExit(library, name));
}

} // namespace Vorlix::Core
