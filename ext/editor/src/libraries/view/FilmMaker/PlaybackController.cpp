#include "PlaybackController.h"

#include "Composition/Marker.h"
#include "Media/File.h"
#include "Timeline/Clip.h"

#include <QScopedValueRollback>

#include <set>

namespace FilmMaker {

namespace {

// The whole-file composition of the clip's file, with its range; none while the file is not open.
Composition::Object const* fileComposition(Timeline::Clip const* clip)
{
    if (!clip || !clip->file || !clip->file->composition || !clip->file->composition->range)
        return nullptr;
    return clip->file->composition;
}

} // namespace

PlaybackController::PlaybackController()
    : PubSub::Agent("PlaybackController")
    , CompositionProvider(nullptr)
{
    RangeView::doAdd(&playRange, true);
    ownComposition.ranges.insert(&playRange);
    CompositionView::doAdd(&ownComposition, false);
    setComposition(&ownComposition);
    RangeView::observe(ownComposition.range);
    AudioLinks::addSource(&playRange);

    ownPlayback.position = ownComposition.marker;
    Playback::Details::ObjectViewBase::doAdd(&ownPlayback, false);
    Playback::Details::ObjectViewBase::observe(&ownPlayback);

    OutputView::doAdd(&audioOutput, true);
    auto chain = OutputView::change(&audioOutput);
    chain->playback = &ownPlayback;
    chain->volume = 1.0;
}

PlaybackController::~PlaybackController()
{
    // Nothing is reported from here on, not even the marker's removal.
    playedClip = nullptr;
    pause();
    OutputView::doRemove(&audioOutput);
    Playback::Details::ObjectViewBase::doRemove(&ownPlayback);
    CompositionView::doRemove(&ownComposition);
    RangeView::doRemove(&playRange);
}

void PlaybackController::play(Timeline::Clip const* clip, long long position)
{
    // Without an opened file there is nothing to play, and no range to copy.
    Composition::Object const* const file = fileComposition(clip);
    if (!file)
        return;
    long long const from = file->range->from;
    long long const to = file->range->to;
    std::set<Composition::Range const*> const ranges = ownComposition.ranges;
    for (Composition::Range const* range : ranges) {
        auto chain = RangeView::change(range);
        chain->from = from;
        chain->to = to;
    }
    reconnect(clip);
    playedClip = clip;
    if (ownComposition.marker) {
        QScopedValueRollback<bool> const own(changingPosition, true);
        auto chain = Composition::MarkerView::change(ownComposition.marker);
        chain->position = position;
    }
    auto chain = Playback::Details::ObjectViewBase::change(&ownPlayback);
    chain->audio = ownComposition.audio;
    chain->state = Playback::Object::Playing;
}

void PlaybackController::reconnect(Timeline::Clip const* clip)
{
    if (AudioLinks::connection(&playRange).count(&audioSource) != 0)
        AudioLinks::removeConnection(&playRange, &audioSource);
    Composition::Object const* const file = fileComposition(clip);
    if (!file)
        return;
    audioSource.source = file->audio;
    audioSource.from = 0;
    audioSource.to = file->range->to - file->range->from;
    audioSource.volume = clip->volume;
    AudioLinks::addConnection(&playRange, &audioSource);
}

void PlaybackController::setPlayingPosition(long long position)
{
    Composition::Marker const* const marker = ownComposition.marker;
    if (!ownPlayback.audio || !marker || marker->position == position)
        return;
    QScopedValueRollback<bool> const own(changingPosition, true);
    auto chain = Composition::MarkerView::change(marker);
    chain->position = position;
}

void PlaybackController::pause()
{
    auto chain = Playback::Details::ObjectViewBase::change(&ownPlayback);
    chain->audio = nullptr;
    chain->state = Playback::Object::Stopped;
}

void PlaybackController::stop()
{
    pause();
    Timeline::Clip const* const clip = playedClip;
    playedClip = nullptr;
    emit stopped(clip);
}

void PlaybackController::markerChanged(Composition::Marker const* marker)
{
    Playback::View::markerChanged(marker);
    if (changingPosition || !playedClip || !marker)
        return;
    long long const end = ownComposition.range ? ownComposition.range->to : 0;
    emit playbackTimeChanged(playedClip, marker->position, end);
}

} // namespace FilmMaker
