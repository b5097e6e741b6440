#pragma once

#include <memory>
#include <vector>

#include <procbase/IProcessingEvents.h>
#include <procbase/IStreamProcessor.h>

#include "Capture/CaptureSource/ICaptureSourceFactory.h"
#include "Capture/IProject.h"
#include "Capture/Provider.h"

namespace Vorlix::Tarnwell {

// Groups a recording's inputs into output files and makes one stream processor per file.
class ICaptureGraphBuilder
{
public:
    struct Context
    {
        IProject* project = nullptr;
        const std::vector<Provider>* providers = nullptr;
        // Registered on every stream processor.
        Proc::IProcessingEvents* events = nullptr;
        const ICaptureSourceFactory::Context* sourceContext = nullptr;
    };

    virtual ~ICaptureGraphBuilder() = default;
    virtual void BuildCaptureGraph(const Context& context) = 0;
    virtual void Cleanup() = 0;
    virtual std::vector<SP<ICaptureSource>> GetCaptureSourceList() const = 0;
    virtual std::vector<RefPtr<Proc::IStreamProcessor>> GetStreamProcessorList() const = 0;
};

class ICaptureGraphBuilderFactory
{
public:
    virtual ~ICaptureGraphBuilderFactory() = default;
    virtual std::shared_ptr<ICaptureGraphBuilder> CreateGraphBuilder() = 0;
};

} // namespace Vorlix::Tarnwell
