#pragma once

#include <memory>

#include <QObject>

#include <boost/optional.hpp>

#include <corebase/RefCountable.h>
#include <playctl/Control.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Player {

class CoreControlImpl;
class IAudioRenderer;
class IVideoRenderer;
class PlayerCoreImpl;

// The engine side of the control: owns one engine and the relay it renders and reports through.
// Between operations the engine holds no streams unless it plays; a halt positions the streams,
// lets the engine show the frame and takes the streams away again, keeping the frame on screen.
class CoreControl : public QObject
{
    Q_OBJECT

public:
    CoreControl();
    ~CoreControl() override;

    // On the control's thread. The caller keeps the renderers alive while they are set.
    void setRenderers(IVideoRenderer* video, IAudioRenderer* audio);
    void setStreams(const RefPtr<Proc::IStreamVideo>& video, const RefPtr<Proc::IStreamAudio>& audio);
    // Background work: may block on the engine. Only `pos` and `frame` are read.
    void restorePlayback(const Control::UpdateRequest& request);
    void haltPlayback(const Control::UpdateRequest& request);
    // ms
    long long playingPosition() const;
    // For inspection.
    RefPtr<PlayerCoreImpl> engine() const;

signals:
    void positionChanged(Vorlix::avTime ms);
    void eosReached();

private:
    std::unique_ptr<CoreControlImpl> d;
};

// The engine's time for a position: the last microsecond of the millisecond, never negative.
long long engineTimeOf(long long ms);

void setStreamsWorkaround(RefPtr<PlayerCoreImpl> engine, RefPtr<Proc::IStreamVideo> video,
    RefPtr<Proc::IStreamAudio> audio, boost::optional<long long> ms);
void releaseStreams(RefPtr<PlayerCoreImpl> engine);
// One step in the direction of `steps`, whatever the count.
void seekCore(RefPtr<PlayerCoreImpl> engine, boost::optional<long long> ms, boost::optional<int> steps);

} // namespace Vorlix::Player
