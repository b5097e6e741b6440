#pragma once

#include <memory>

#include <QMetaType>
#include <QObject>

#include <boost/optional.hpp>

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

class QDebug;

namespace Vorlix {
// A position in milliseconds as it travels in signals.
using avTime = long long;
} // namespace Vorlix

namespace Vorlix::Player {

class IAudioRenderer;
class IVideoRenderer;
class ControlImpl;

// How the editor plays media. Calls only record what is wanted; a deferred apply hands everything
// pending to one background operation on the engine, so the owner's thread never waits for the
// engine and many calls in one turn of the event loop cost one engine operation.
class Control : public QObject
{
    Q_OBJECT

public:
    // The playback the owner asked for.
    enum PlaybackState {
        Paused = 0,
        Playing = 1,
    };

    enum MediaState {
        NoMedia = 0,
        MediaReady = 1, // streams held, the engine does not use them
        MediaInUse = 2, // the engine uses the streams (playing, or being positioned)
        MediaFinished = 3, // the engine reported the end of the streams
    };

    struct State
    {
        int playbackState = Paused;
        int mediaState = NoMedia;
        long long position = 0; // ms
    };

    struct UpdateRequest
    {
        boost::optional<PlaybackState> state;
        boost::optional<long long> pos; // ms
        boost::optional<int> frame; // frame steps, negative backwards
        boost::optional<bool> avail; // the streams may be used

        // Frame steps add up; the other members of `other`, when given, replace ours.
        void merge(const UpdateRequest& other);
        bool empty() const { return !state && !pos && !frame && !avail; }
    };

    explicit Control(QObject* parent = nullptr);
    ~Control() override;

    void play();
    void pause();
    void seekTo(long long ms);
    void frameSeek(int steps);
    void setStreams(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio);
    void setStream(RefPtr<Proc::IStreamVideo> video);
    void setStream(RefPtr<Proc::IStreamAudio> audio);
    void setStreamsAvailable(bool available);
    // Not owned; passed on at once.
    void setRenderers(IVideoRenderer* video, IAudioRenderer* audio);
    // Requests are then applied only by applyRequest.
    void setManualScheduling(bool manual);
    void applyRequest(const UpdateRequest& request);

    State state() const;
    PlaybackState playbackState() const;
    MediaState mediaState() const;
    long long position() const;

signals:
    void playbackStateChanged(Control::PlaybackState state);
    void mediaStateChanged(Control::MediaState state);
    void positionChanged(Vorlix::avTime ms);
    void stateChanged(Control::State state);

private:
    friend class ControlImpl;
    std::unique_ptr<ControlImpl> d;
};

QDebug operator<<(QDebug debug, const Control::UpdateRequest& request);

} // namespace Vorlix::Player

Q_DECLARE_METATYPE(Vorlix::Player::Control::PlaybackState)
Q_DECLARE_METATYPE(Vorlix::Player::Control::MediaState)
Q_DECLARE_METATYPE(Vorlix::Player::Control::State)
