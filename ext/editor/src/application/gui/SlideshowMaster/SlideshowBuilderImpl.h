#pragma once

#include "gui/SlideshowMaster/SlideshowBuilder.h"

#include "PubSub/Publisher.h"
#include "Slideshow/DoneNotification.h"
#include "Slideshow/View.h"
#include "Timeline/View.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class BeatDetectionHelper;

namespace Transition {
class Object;
}

// The builder's side on the bus: it follows the target timeline with its clips and selection and the
// slideshow being built, and writes the clips.
class SlideshowBuilder::Impl : public Timeline::View,
                               public Slideshow::View,
                               public PubSub::Publisher<Slideshow::DoneNotification>
{
public:
    // Draws the transitions of one pass of slides; each draw is a copy of its own, or null.
    using TransitionProvider = std::function<Transition::Object*()>;

    Impl(SlideshowBuilder& builder, Timeline::Object const* timeline);
    ~Impl() override;

    // The target timeline while it exists.
    Timeline::Object const* target() const;

    void follow(Slideshow::Object const* slideshow);
    void fetchTransitions(int pack);
    // Writes the slides and the music, then lets go of the selection and announces the slideshow; false when
    // the timeline went before it was written.
    bool fillTimeline();

    // Empty when there is nothing to draw from.
    TransitionProvider createTransitionProvider() const;

    static std::function<unsigned long long()>& seedSource();

    std::map<Slideshow::Audio const*, std::shared_ptr<BeatDetectionHelper>> beatHelpers;
    std::set<long long> cutPoints; // ms
    std::vector<Slideshow::Audio const*> usableAudios;
    std::vector<Slideshow::Slide const*> usableSlides;
    std::vector<Transition::Object const*> transitions;
    Timeline::Clip const* lastAudioClip = nullptr;
    Slideshow::Object const* slideshow = nullptr;

private:
    // Beat mode, in one edit.
    void addAudiosAdjustMode(Timeline::Object& edited);
    void addSlidesAdjustMode(Timeline::Object& edited);
    // Plain mode, each in an edit of its own.
    void addSlides(Timeline::Object& edited);
    void addAudios(Timeline::Object& edited);
    void trimLastAudio();
    void sendStatistics();
    void clearSelection();

    Timeline::Clip* writeSlide(Timeline::Object& edited, Slideshow::Slide const* slide, long long length,
        long long transitionHalf, long long timestamp, Transition::Object* transition) const;
    Timeline::Clip* writeAudio(Timeline::Object& edited, Slideshow::Audio const* audio, long long position) const;
    // The usable entries whose range is not empty, in order.
    std::vector<Slideshow::Audio const*> playableAudios() const;
    static long long mainTrackEnd(Timeline::Object const& timeline);

    SlideshowBuilder& m_builder;
    Timeline::Object const* m_target;
};
