#pragma once

namespace Vorlix::Util {

// Ask the login manager to suspend or power off the computer, without overriding other sessions'
// inhibitors. False when the request was not accepted.
bool HibernateSystem();
bool TurnOffSystem();

} // namespace Vorlix::Util
