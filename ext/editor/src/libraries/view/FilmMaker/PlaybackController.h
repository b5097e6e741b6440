#pragma once

#include "CompositionProvider.h"

#include "Composition/CompositionView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Media/Source.h"
#include "Media/View.h"
#include "Playback/Object.h"
#include "Playback/View.h"

namespace Timeline {
class Clip;
}
namespace Composition {
class Marker;
}

namespace FilmMaker {

// A playback set-up of its own for listening to one music clip at a time: a composition with one
// range that plays the clip's sound, a playback record and an audio output. The player follows the
// composition through the provider.
class PlaybackController : public CompositionProvider,
                           public Playback::View,
                           public Media::View<Media::Audio>,
                           public Composition::RangeView,
                           public Connection::View<Composition::Range, Media::Source<Media::Audio>>,
                           public Composition::CompositionView,
                           public Device::View<Device::Output<Media::Audio>>
{
    Q_OBJECT
public:
    PlaybackController();
    ~PlaybackController() override;

    // Plays the sound of a clip of an opened file from position (ms); a clip of a file that is not
    // open is ignored.
    void play(Timeline::Clip const* clip, long long position);
    // Moves the play position while a clip is playing.
    void setPlayingPosition(long long position);
    void stop();

signals:
    // The player moved the position of clip; end is the end of the composition's range (ms).
    void playbackTimeChanged(const Timeline::Clip* clip, long long position, long long end);
    void stopped(const Timeline::Clip* clip);

protected:
    using Playback::View::markerChanged;
    void markerChanged(Composition::Marker const* marker) override;

private:
    using AudioLinks = Connection::View<Composition::Range, Media::Source<Media::Audio>>;
    using OutputView = Device::View<Device::Output<Media::Audio>>;

    void reconnect(Timeline::Clip const* clip);
    void pause();

    Playback::Object ownPlayback;
    Composition::Object ownComposition;
    Composition::Range playRange;
    Media::Source<Media::Audio> audioSource;
    Device::Output<Media::Audio> audioOutput;
    bool changingPosition = false;
    Timeline::Clip const* playedClip = nullptr;
};

} // namespace FilmMaker
