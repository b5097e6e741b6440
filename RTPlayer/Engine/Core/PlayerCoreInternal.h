#pragma once

#include <climits>
#include <string>

#include <boost/current_function.hpp>
#include <boost/exception/info.hpp>

#include "rtengine/PlayerException.h"

namespace Vorlix::Player::Details {

inline constexpr long long NoTime = LLONG_MIN;
inline constexpr const char* CoreSourceFile = "RTPlayer/Engine/Core/PlayerCore";

// Attaches the player operation's name, the call stack and the throw site to a player exception.
template <class E>
[[noreturn]] void ThrowPlayer(const std::string& description, const char* method, const char* function, int line)
{
    E error;
    error << ErrorDescription(description) << PlayerException::TagMethodName(method)
          << ErrorCallStack(CaptureCallStack(2)) << ErrorFileName(CoreSourceFile) << boost::throw_function(function)
          << boost::throw_file(CoreSourceFile) << boost::throw_line(line);
    throw error;
}

} // namespace Vorlix::Player::Details

#define PLAYER_THROW(ExceptionType, description, method)                                                               \
    ::Vorlix::Player::Details::ThrowPlayer<ExceptionType>(description, method, BOOST_CURRENT_FUNCTION, __LINE__)
