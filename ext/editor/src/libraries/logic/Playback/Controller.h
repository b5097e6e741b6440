#pragma once

#include <map>
#include <memory>

#include <QObject>

#include "Composition/RangeView.h"
#include "Playback/FrameSeekRequest.h"
#include "Playback/View.h"
#include "PubSub/Subscriber.h"

namespace Vorlix::Player {
class Control;
class IVideoRenderer;
class IAudioRenderer;
} // namespace Vorlix::Player
namespace Vorlix::Proc {
class IStreamVideo;
class IStreamAudio;
} // namespace Vorlix::Proc
namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Device {
template <class M> class Output;
} // namespace Device

namespace Playback {

// Owner of the playback records: drives one player per record with the record's streams and the
// renderers of its outputs, and keeps record and player in step both ways (state, play head,
// bound range, waiting). Busy while any player exists.
class Controller : public QObject,
                   public Playback::View,
                   public Composition::RangeView,
                   public PubSub::Subscriber<FrameSeekRequest>
{
    Q_OBJECT

public:
    class Engine;
    template <class M, class S> class StreamConsumer;
    template <class Output, class Renderer> class RenderConsumer;

    enum Stage { Unbound = 1, Bound = 2 };

    Controller();
    ~Controller() override;

    void notify(FrameSeekRequest const& request) override;

    // For inspection.
    Vorlix::Player::Control* controlOf(Playback::Object const* record) const;
    bool busy() const { return m_busy; }
    int engineCount() const { return static_cast<int>(m_recordByEngine.size()); }

    // Bound and full composition time of a record (unchanged without a bound range).
    static long long full2bounded(Playback::Object const* record, long long t);
    static long long bounded2full(Playback::Object const* record, long long t);

signals:
    void isBusy();
    void isIdle();

protected:
    using Details::ObjectViewBase::addRequested;
    using Details::ObjectViewBase::removeRequested;
    void addRequested(Playback::Object* record) override;
    void removeRequested(Playback::Object* record) override;

    using Details::ObjectViewBase::playbackAdded;
    using Details::ObjectViewBase::playbackRemoved;
    void playbackAdded(Playback::Object const* record) override;
    void playbackRemoved(Playback::Object const* record) override;
    using Playback::View::playbackChanged;
    void playbackChanged(
        Playback::Object const* record, Playback::Object const* before, Playback::Object const* after) override;

    using Playback::View::audioChanged;
    using Playback::View::playbackStarted;
    using Playback::View::playbackStopped;
    using Playback::View::positionChanged;
    using Playback::View::videoChanged;
    void videoChanged(Playback::Object const* record) override;
    void audioChanged(Playback::Object const* record) override;
    void playbackStarted(Playback::Object const* record) override;
    void playbackStopped(Playback::Object const* record) override;
    void positionChanged(Playback::Object const* record) override;

    using Composition::RangeView::rangeChanged;
    using Composition::RangeView::rangeRemoved;
    void rangeChanged(Composition::Range const* range) override;
    void rangeRemoved(Composition::Range const* range) override;

private:
    using VideoStreams = StreamConsumer<Media::Video, Vorlix::Proc::IStreamVideo>;
    using AudioStreams = StreamConsumer<Media::Audio, Vorlix::Proc::IStreamAudio>;
    using VideoRenderers = RenderConsumer<Device::Output<Media::Video>, Vorlix::Player::IVideoRenderer>;
    using AudioRenderers = RenderConsumer<Device::Output<Media::Audio>, Vorlix::Player::IAudioRenderer>;
    template <class M, class S> friend class StreamConsumer;
    template <class Output, class Renderer> friend class RenderConsumer;

    Engine* engineOf(Playback::Object const* record) const;
    void tryStateChange(Engine* engine);
    void updateBusy();
    void streamChanged(Engine* engine);
    void mediaChanged(Engine* engine);
    void updateBounding(Playback::Object const* record);
    void positionChanged(Engine* engine);
    void stateChanged(Engine* engine, int state);
    void playerPositionChanged(Engine* engine, long long t);
    void useOfStreams(Engine* engine, int mediaState);
    void endOfStream(Engine* engine, int mediaState);
    void updatePosition(Engine* engine, long long full);
    void setWaiting(Playback::Object const* record, bool waiting);
    void setStopped(Playback::Object const* record);
    bool streamsUsed(Engine* engine) const;
    void rendererChanged(Engine* engine);
    void destroyEngine(Engine* engine);

    std::map<Playback::Object const*, Engine*> m_engineByRecord;
    std::map<Engine*, Playback::Object const*> m_recordByEngine;
    std::map<Composition::Range const*, Playback::Object const*> m_recordByRange;
    bool m_inTransition = false;
    bool m_busy = false;
    std::unique_ptr<VideoStreams> m_videoStreams;
    std::unique_ptr<AudioStreams> m_audioStreams;
    std::unique_ptr<VideoRenderers> m_videoRenderers;
    std::unique_ptr<AudioRenderers> m_audioRenderers;
};

} // namespace Playback
