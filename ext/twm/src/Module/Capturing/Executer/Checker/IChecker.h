#pragma once

namespace Vorlix::TW::Module::Capturing {

// One condition looked at before a recording starts; it may warn the user and refuse the start.
class IChecker
{
public:
    virtual ~IChecker() = default;
    // True: the start may go on.
    virtual bool Check() = 0;
};

} // namespace Vorlix::TW::Module::Capturing
