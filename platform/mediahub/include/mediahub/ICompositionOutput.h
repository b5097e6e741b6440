#pragma once

#include <libSettings/Settings.h>
#include <mediahub/IClipStreams.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// The cut window of a composition's output, which is set again at every rebuild: the streams it
// applied follow each new SettingsFilterCutController record.
class ICompositionCutController : public virtual ICutController
{
public:
    // Throws Vorlix::Proc::FilterException for a record of another class.
    virtual void SetSettings(const Settings& settings) = 0;

protected:
    ~ICompositionCutController() override = default;
};

// A constant frame rate over a stream that takes a new SettingsFilterFrameRate record at any time.
class ICompositionFrameRate : public virtual IStreamVideo
{
public:
    // Throws Vorlix::Proc::FilterException for a record of another class.
    virtual void SetSettings(const Settings& settings) = 0;

protected:
    ~ICompositionFrameRate() override = default;
};

} // namespace Vorlix::Proc
