#pragma once

#include "Module/IHandler.h"
#include "Module/IModule.h"

namespace Vorlix::TW::Module {

// Keeps only the handlers of the kind the module talks to: another kind leaves the stored one in place.
template <class H> class SpecificHandler : public virtual IModule
{
public:
    void SetHandler(IHandler* handler) override
    {
        if (!handler) {
            SetSpecificHandler(nullptr);
            return;
        }
        if (auto* specific = dynamic_cast<H*>(handler))
            SetSpecificHandler(specific);
    }

    virtual void SetSpecificHandler(H* handler) = 0;
};

} // namespace Vorlix::TW::Module
