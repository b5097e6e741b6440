#include "corebase/LateLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace Vorlix::Core {

namespace {

[[noreturn]] void missing(const char* what)
{
    const char* error = dlerror();
    std::fprintf(
        stderr, "%s: error while loading shared libraries: %s\n", program_invocation_short_name, error ? error : what);
    std::fflush(stderr);
    std::_Exit(127);
}

} // namespace

void* OpenLibraryOrExit(const char* file)
{
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        missing(file);
    return library;
}

void* LibraryFunctionOrExit(void* library, const char* name)
{
    void* function = dlsym(library, name);
    if (!function)
        missing(name);
    return function;
}

} // namespace Vorlix::Core
