#pragma once

#include <atomic>

#include <corebase/RefCountable.h>

namespace Vorlix::Player {

// A ring of sound bytes played by the device from a read cursor. Operations returning int give 0 for success.
class ISoundBuffer : public virtual IRefCountable
{
public:
    // Moves the read cursor; what was queued before it is discarded.
    virtual int SetCurrentPosition(unsigned position) = 0;
    virtual int SetVolume(int volume) = 0;
    virtual int Play(unsigned flags) = 0;
    virtual int Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual int GetCurrentPosition(unsigned* position) = 0;
    // A writable range of the ring and the counter of bytes written and not yet played.
    virtual int Lock(unsigned offset, unsigned bytes, void** data, unsigned* size, std::atomic<int>** filled) = 0;
    virtual int Unlock(void* data, unsigned size) = 0;

protected:
    ~ISoundBuffer() override = default;
};

} // namespace Vorlix::Player
