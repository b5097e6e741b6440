#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/Property.h>

namespace Vorlix::Proc {

// Looks at the frames of a stream one by one (analysis, statistics); it never changes what the
// stream delivers, though it may replace the frame handed to Detect by a processed one.
template <class Data> class IFrameProcessor : public virtual IRefCountable
{
public:
    // Configures the processor; false when the configuration is not usable.
    virtual bool Initialize(const Core::Property& configuration) = 0;
    // What the processor found so far.
    virtual Core::Property GetResult() const = 0;
    virtual void Detect(RefPtr<Data>& frame) = 0;

protected:
    ~IFrameProcessor() override = default;
};

} // namespace Vorlix::Proc
