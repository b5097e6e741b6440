#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/IVideoRenderer.h>

namespace Vorlix::Player {

// Configuration of the player: renderers, streams, still picture, read-ahead.
class IPlayerCore : public virtual IRefCountable
{
public:
    virtual void SetRenderer(RefPtr<IAudioRenderer> renderer) = 0;
    virtual void SetRenderer(RefPtr<IVideoRenderer> renderer) = 0;
    virtual void SetStream(RefPtr<Proc::IStreamAudio> stream) = 0;
    virtual void SetStream(RefPtr<Proc::IStreamVideo> stream) = 0;
    virtual void SetStreams(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio) = 0;
    virtual void SetImage(RefPtr<Proc::IDataVideo> frame) = 0;
    virtual void SetBufferSize(unsigned size) = 0;

protected:
    ~IPlayerCore() override = default;
};

} // namespace Vorlix::Player
