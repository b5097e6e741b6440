#pragma once

#include <stdexcept>
#include <string>

#include <boost/throw_exception.hpp>

#include <corebase/Exception.h>

// Throws std::logic_error for a programming error: the text is the message, a line break and the
// calling thread's stack; the function, file and line travel as throw information.
#define VORLIX_THROW_LOGIC(message)                                                                                    \
    BOOST_THROW_EXCEPTION(std::logic_error(std::string(message) + "\n" + ::Vorlix::CaptureCallStack(1)))
