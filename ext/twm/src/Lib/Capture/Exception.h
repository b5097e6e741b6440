#pragma once

#include <corebase/Exception.h>

namespace Vorlix::Tarnwell {

// Base of the capture engine's failures.
class Exception : public Vorlix::Exception
{
public:
    Exception() = default;
    ~Exception() override;
};

} // namespace Vorlix::Tarnwell

// Throws a ready exception object with the description, the current function, file and call stack.
#define TARNWELL_THROW(exception, description)                                                                         \
    throw ::Vorlix::Details::Decorate(                                                                                 \
        (exception) << ::Vorlix::ErrorDescription(description), __func__, __FILE__, __LINE__)
