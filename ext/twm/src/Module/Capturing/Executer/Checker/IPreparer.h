#pragma once

namespace Vorlix::TW::Module::Capturing {

// Sets the system up for a recording and undoes it when the recording ends.
class IPreparer
{
public:
    virtual ~IPreparer() = default;
    // True: prepared.
    virtual bool Activate() = 0;
    // True: undone.
    virtual bool Deactivate() = 0;
};

} // namespace Vorlix::TW::Module::Capturing
