#include "gui/SlideshowMaster/SlideshowBuilderImpl.h"

#include "Analysis/BeatDetectionHelper.h"
#include "BeatDetection/Object.h"
#include "Dialog.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ItemFetcher.h"
#include "Effect/Transpose.h"
#include "Media/File.h"
#include "PanAndZoom/PanAndZoom.h"
#include "Selection/Set.h"
#include "Serialize/Cloner.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Transition/TransitionsPackRequester.h"

#include <BeatDetection/IntervalBeatsFilter.h>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <QTime>

#include <algorithm>
#include <limits>

namespace {

using TrackTypes::MainVideo;
using TrackTypes::Music;

// The beat filter cannot work on shorter windows.
constexpr long long kMinBeatInterval = 30; // ms

Media::File* openingFile(Media::File const* of)
{
    auto* file = new Media::File;
    file->path = of ? of->path : nullptr;
    file->isOpening = true;
    return file;
}

// The first candidate, then each first one at least `spacing` after the one taken before.
std::set<long long> spacedPoints(std::set<long long> const& candidates, long long spacing)
{
    std::set<long long> taken;
    for (long long candidate : candidates) {
        if (taken.empty() || candidate - *taken.rbegin() >= spacing)
            taken.insert(candidate);
    }
    return taken;
}

} // namespace

SlideshowBuilder::Impl::Impl(SlideshowBuilder& builder, Timeline::Object const* timeline)
    : PubSub::Agent("SlideshowBuilder::Impl")
    , m_builder(builder)
    , m_target(timeline)
{
    timelineObserve(timeline);
}

SlideshowBuilder::Impl::~Impl()
{
    // Helpers first: a running one cancels its detection and must not call back.
    for (auto& entry : beatHelpers)
        QObject::disconnect(entry.second.get(), nullptr, &m_builder, nullptr);
    beatHelpers.clear();
}

std::function<unsigned long long()>& SlideshowBuilder::Impl::seedSource()
{
    static std::function<unsigned long long()> source;
    return source;
}

Timeline::Object const* SlideshowBuilder::Impl::target() const
{
    return m_target && timelineIsObserved(m_target) ? m_target : nullptr;
}

void SlideshowBuilder::Impl::follow(Slideshow::Object const* followed)
{
    slideshow = followed;
    slideshowObserve(followed);
    usableAudios.clear();
    usableSlides.clear();
    for (Slideshow::Audio const* audio : followed->audios) {
        if (audio && !audio->isBroken)
            usableAudios.push_back(audio);
    }
    for (Slideshow::Slide const* slide : followed->slides) {
        if (slide && !slide->isBroken)
            usableSlides.push_back(slide);
    }
}

void SlideshowBuilder::Impl::fetchTransitions(int pack)
{
    transitions.clear();
    if (pack == Transition::NoTransitions)
        return;
    EditorCollection::ItemFetcher<Transition::Object> fetcher;
    std::deque<Transition::Object const*> const all
        = fetcher.fetchItems(EditorCollection::CollectionID::TRANSITIONS, std::string());
    if (pack == Transition::RandomTransitions) {
        transitions.assign(all.begin(), all.end());
        return;
    }
    Transition::TransitionsPackRequester const requester(static_cast<Transition::TransitionsPack>(pack));
    std::set<std::string> const tags(requester.presetNames.begin(), requester.presetNames.end());
    for (Transition::Object const* transition : all) {
        if (transition && tags.count(transition->tag))
            transitions.push_back(transition);
    }
}

SlideshowBuilder::Impl::TransitionProvider SlideshowBuilder::Impl::createTransitionProvider() const
{
    if (transitions.empty())
        return {};
    unsigned long long const seed = seedSource() ? seedSource()() : QTime::currentTime().msecsSinceStartOfDay();
    auto engine = std::make_shared<boost::random::mt19937_64>(seed);
    auto pick = std::make_shared<boost::random::uniform_int_distribution<std::size_t>>(0, transitions.size() - 1);
    std::vector<Transition::Object const*> const from = transitions;
    return [engine, pick, from]() -> Transition::Object* {
        Transition::Object const* chosen = from[(*pick)(*engine)];
        Serialize::Cloner cloner;
        try {
            return cloner.clone(chosen);
        } catch (std::exception const&) {
            return nullptr;
        }
    };
}

long long SlideshowBuilder::Impl::mainTrackEnd(Timeline::Object const& timeline)
{
    return timeline.trackDuration(timeline.trackTiming(MainVideo));
}

std::vector<Slideshow::Audio const*> SlideshowBuilder::Impl::playableAudios() const
{
    std::vector<Slideshow::Audio const*> playable;
    for (Slideshow::Audio const* audio : usableAudios) {
        // The slideshow controller keeps the end at or after the start.
        if (audio->endPosition > audio->startPosition)
            playable.push_back(audio);
    }
    return playable;
}

Timeline::Clip* SlideshowBuilder::Impl::writeSlide(Timeline::Object& edited, Slideshow::Slide const* slide,
    long long length, long long transitionHalf, long long timestamp, Transition::Object* transition) const
{
    // The timeline controller takes the clip and what it points to; the name and path texts are copied.
    auto* clip = new Timeline::Clip;
    clip->timeline = m_target;
    clip->type = Timeline::Clip::VideoClip;
    clip->name = slide->name;
    clip->file = openingFile(slide->file);
    clip->enabled = true;
    clip->volume = 100;
    clip->unlimitedDuration = true;
    clip->sourceDuration = length;
    clip->transition = transition;
    clip->cropEnvelope = m_builder.autoPanAndZoom() ? PanAndZoom::genSmoothZoom(0.0f, 1.0f) : nullptr;
    if (slide->angle != 0) {
        auto* transpose = new Effect::Transpose;
        transpose->angle = slide->angle;
        clip->effects.push_back(transpose);
    }
    Timeline::ClipTiming timing;
    timing.track = MainVideo;
    timing.trackLevel = 0;
    timing.timestamp = timestamp;
    timing.sourceDuration = length;
    timing.sourcePosition = 0;
    timing.duration = length;
    timing.transitionHalf = transitionHalf;
    edited.clips[clip] = timing;
    return clip;
}

Timeline::Clip* SlideshowBuilder::Impl::writeAudio(
    Timeline::Object& edited, Slideshow::Audio const* audio, long long position) const
{
    auto* clip = new Timeline::Clip;
    clip->timeline = m_target;
    clip->type = Timeline::Clip::AudioClip;
    clip->name = audio->name;
    clip->file = openingFile(audio->file);
    clip->volume = audio->volume;
    clip->sourceDuration = audio->length;
    Timeline::ClipTiming timing;
    timing.track = Music;
    timing.trackLevel = 0;
    timing.timestamp = position;
    timing.sourceDuration = audio->length;
    timing.sourcePosition = audio->startPosition;
    timing.duration = audio->endPosition - audio->startPosition;
    edited.clips[clip] = timing;
    return clip;
}

bool SlideshowBuilder::Impl::fillTimeline()
{
    if (!target() || !slideshow)
        return false;
    bool beatMode = false;
    if (slideshow->adjustSlidesToBeats) {
        for (Slideshow::Audio const* audio : slideshow->audios) {
            auto const helper = beatHelpers.find(audio);
            if (helper == beatHelpers.end())
                continue;
            std::unique_ptr<BeatDetection::Object> const rhythm(helper->second->rhythmObject());
            if (rhythm && !rhythm->beats.empty()) {
                beatMode = true;
                break;
            }
        }
        if (!beatMode && !slideshow->audios.empty())
            Dialog::showWarning(QObject::tr("No beats detected"),
                QObject::tr("Sorry but we can not determine beats in your audios. Slideshow will be build without "
                            "adjustment."));
    }
    // The warning runs an event loop: the timeline may have gone meanwhile.
    if (!target())
        return false;
    if (beatMode) {
        auto chain = timelineChange(m_target);
        addAudiosAdjustMode(*chain);
        addSlidesAdjustMode(*chain);
    } else {
        {
            auto chain = timelineChange(m_target);
            addSlides(*chain);
        }
        // The slides are laid out by now: the music covers the track as it is.
        if (!target())
            return false;
        auto chain = timelineChange(m_target);
        addAudios(*chain);
    }
    trimLastAudio();
    clearSelection();
    return true;
}

void SlideshowBuilder::Impl::addSlides(Timeline::Object& edited)
{
    TransitionProvider const draw = createTransitionProvider();
    long long timestamp = 0;
    bool first = true;
    for (Slideshow::Slide const* slide : usableSlides) {
        Transition::Object* transition = draw ? draw() : nullptr;
        long long const half = transition ? slideshow->transitionMaxDuration : 0;
        long long const length = slideshow->slideDefaultDuration + (first ? half / 2 : half);
        timestamp += length;
        writeSlide(edited, slide, length, half, timestamp, transition);
        first = false;
    }
}

void SlideshowBuilder::Impl::addAudios(Timeline::Object& edited)
{
    long long const end = mainTrackEnd(edited);
    // Entries with an empty range would only pile up at one place.
    std::vector<Slideshow::Audio const*> const playable = playableAudios();
    if (playable.empty())
        return;
    long long position = 0;
    for (std::size_t i = 0; position < end; i = (i + 1) % playable.size()) {
        Slideshow::Audio const* audio = playable[i];
        lastAudioClip = writeAudio(edited, audio, position);
        position += audio->endPosition - audio->startPosition;
    }
}

void SlideshowBuilder::Impl::addAudiosAdjustMode(Timeline::Object& edited)
{
    std::vector<Slideshow::Audio const*> const playable = playableAudios();
    std::size_t const needed = usableSlides.size() + 1;
    long long const spacing = slideshow->slideMinDuration;
    long long const interval = std::max(slideshow->slideMinDuration, kMinBeatInterval);
    cutPoints.clear();
    long long position = 0;
    if (!playable.empty()) {
        std::vector<std::map<long long, double>> shifted;
        std::size_t passStart = 0;
        for (std::size_t i = 0; cutPoints.size() < needed; i = (i + 1) % playable.size()) {
            if (i == 0)
                passStart = cutPoints.size();
            Slideshow::Audio const* audio = playable[i];
            Timeline::Clip* clip = writeAudio(edited, audio, position);
            lastAudioClip = clip;
            auto const helper = beatHelpers.find(audio);
            BeatDetection::Object* rhythm = helper == beatHelpers.end() ? nullptr : helper->second->rhythmObject();
            if (rhythm) {
                rhythm->interval = interval;
                clip->rhythm = rhythm;
                Vorlix::Proc::BeatDetection::IntervalBeatsFilter filter(interval * 1000);
                long long const from = audio->startPosition * 1000;
                long long const to = audio->endPosition * 1000;
                long long const shift = (position - audio->startPosition) * 1000;
                std::map<long long, double> kept;
                for (auto const& [time, strength] : filter.Filtrate(rhythm->beats)) {
                    if (time >= from && time < to)
                        kept.emplace(time + shift, strength);
                }
                shifted.push_back(std::move(kept));
                std::set<long long> candidates {0};
                for (auto const& beats : shifted) {
                    for (auto const& entry : beats)
                        candidates.insert(entry.first);
                }
                cutPoints.clear();
                for (long long point : spacedPoints(candidates, spacing * 1000))
                    cutPoints.insert(point / 1000);
            }
            position += audio->endPosition - audio->startPosition;
            // A whole pass that found no further cut point will not find one in the next.
            if (i + 1 == playable.size() && cutPoints.size() < needed && cutPoints.size() == passStart)
                break;
        }
    }
    // Too few beats: the rest is cut at the default slide length.
    long long const step = slideshow->slideDefaultDuration > 0 ? slideshow->slideDefaultDuration : 1;
    if (cutPoints.empty())
        cutPoints.insert(0);
    while (cutPoints.size() < needed)
        cutPoints.insert(*cutPoints.rbegin() + step);
    while (cutPoints.size() > needed)
        cutPoints.erase(std::prev(cutPoints.end()));
    // Music as far as the slides go, when the beats ran out before them.
    long long const end = *cutPoints.rbegin();
    for (std::size_t i = 0; !playable.empty() && position < end; i = (i + 1) % playable.size()) {
        lastAudioClip = writeAudio(edited, playable[i], position);
        position += playable[i]->endPosition - playable[i]->startPosition;
    }
}

void SlideshowBuilder::Impl::addSlidesAdjustMode(Timeline::Object& edited)
{
    long long half = 0;
    if (!transitions.empty() && cutPoints.size() > 1) {
        long long gap = std::numeric_limits<long long>::max();
        for (auto it = std::next(cutPoints.begin()); it != cutPoints.end(); ++it)
            gap = std::min(gap, *it - *std::prev(it));
        half = std::min(static_cast<long long>(0.25 * static_cast<double>(gap)), slideshow->transitionMaxDuration);
    }
    TransitionProvider const draw = createTransitionProvider();
    auto point = cutPoints.begin();
    for (Slideshow::Slide const* slide : usableSlides) {
        if (point == cutPoints.end() || std::next(point) == cutPoints.end())
            break;
        long long const from = *point;
        long long const to = *std::next(point);
        Transition::Object* transition = draw ? draw() : nullptr;
        writeSlide(edited, slide, to - from + half, half, to, transition);
        ++point;
    }
}

void SlideshowBuilder::Impl::trimLastAudio()
{
    Timeline::Object const* timeline = target();
    if (!lastAudioClip || !timeline)
        return;
    auto const found = timeline->clips.find(lastAudioClip);
    if (found == timeline->clips.end())
        return;
    long long const end = mainTrackEnd(*timeline);
    auto chain = timelineChange(timeline);
    Timeline::ClipTiming& timing = chain->clips.at(lastAudioClip);
    timing.duration = std::max(end - timing.timestamp, Timeline::Clip::MIN_DURATION);
}

void SlideshowBuilder::Impl::sendStatistics()
{
    PubSub::Publisher<Slideshow::DoneNotification>::publish(Slideshow::DoneNotification(slideshow));
}

void SlideshowBuilder::Impl::clearSelection()
{
    Timeline::Object const* timeline = target();
    Selection::Set<Timeline::Clip> const* selection = timeline ? timeline->selection : nullptr;
    if (!selection || !Selection::View<Timeline::Clip>::knows(selection)) {
        sendStatistics();
        return;
    }
    auto chain = Selection::View<Timeline::Clip>::change(selection);
    for (auto const& entry : timeline->clips)
        chain->items.erase(entry.first);
    sendStatistics();
}
