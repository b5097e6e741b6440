#pragma once

#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// A stream whose every operation holds one recursive mutex; Lock and Unlock hold it between them,
// so readers on other threads wait while the graph behind it changes.
class IStreamLockable
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

protected:
    ~IStreamLockable() = default;
};

class IStreamVideoLockable : public virtual IStreamVideo, public IStreamLockable
{
public:
    // Throws Vorlix::InvalidArgumentException for a null input.
    static RefPtr<IStreamVideoLockable> Create(const RefPtr<IStreamVideo>& input);

protected:
    ~IStreamVideoLockable() override = default;
};

class IStreamAudioLockable : public virtual IStreamAudio, public IStreamLockable
{
public:
    static RefPtr<IStreamAudioLockable> Create(const RefPtr<IStreamAudio>& input);

protected:
    ~IStreamAudioLockable() override = default;
};

} // namespace Vorlix::Proc
