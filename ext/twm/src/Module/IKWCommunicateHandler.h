#pragma once

#include "Module/IHandler.h"

namespace Vorlix::TW::Module {

// A handler that answers the editor's request to get ready for a capture.
class IKWCommunicateHandler : public virtual IHandler
{
public:
    virtual void OnPrepareToCapture() = 0;
};

} // namespace Vorlix::TW::Module
