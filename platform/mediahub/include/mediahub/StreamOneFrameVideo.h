#pragma once

#include <libSettings/SettingsFilters.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// A video stream of one frame: after creation and after every seek it yields the frame once, then
// ends. Readers get their own frame object sharing the pixels, so the stored frame never changes.
class IStreamOneFrameVideo : public virtual IStreamVideo
{
public:
    virtual void Configure(const SettingsStreamOneFrame& settings) = 0;
    virtual RefPtr<const IDataVideo> GetFrame() const = 0;

protected:
    ~IStreamOneFrameVideo() override = default;
};

class StreamOneFrameVideo
{
public:
    // Throws Vorlix::InvalidArgumentException for a null frame.
    static RefPtr<IStreamOneFrameVideo> Create(const RefPtr<IDataVideo>& frame);
};

} // namespace Vorlix::Proc
