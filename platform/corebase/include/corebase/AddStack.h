#pragma once

#include <utility>

#include <boost/exception/enable_error_info.hpp>

#include <corebase/Exception.h>

namespace Vorlix {

// A standard exception (std::logic_error, std::invalid_argument, ...) that also carries the tags of
// the family: the calling thread's stack here, method and file through VORLIX_THROW_STD.
template <class E> auto AddStack(E&& exception)
{
    return boost::enable_error_info(std::forward<E>(exception)) << ErrorCallStack(CaptureCallStack(2));
}

} // namespace Vorlix

// Throws the standard exception with the call stack, the current function, file and line attached.
#define VORLIX_THROW_STD(exception)                                                                                    \
    throw ::Vorlix::AddStack(exception) << ::Vorlix::ErrorMethodName(                                                  \
        __func__) << ::Vorlix::ErrorFileName(std::string(__FILE__) + ":" + std::to_string(__LINE__))
