#pragma once

#include "Module/IModule.h"

namespace Vorlix::TW::Module::Capturing {

class IHandler;

// The recording module as the runner, its handler and its extensions see it.
class IModule : public virtual Module::IModule
{
public:
    virtual void StopCapture() = 0;
    virtual void SetSpecificHandler(IHandler* handler) = 0;
};

} // namespace Vorlix::TW::Module::Capturing
