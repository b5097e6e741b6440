#pragma once

#include "Composition/CompositionView.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Media/Video.h"
#include "Media/View.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/FrameSeekRequest.h"
#include "Playback/Object.h"
#include "PubSub/Subscriber.h"

#include <memory>
#include <vector>

namespace PlayerTest {

// The owners of what the preview player reads, in place of the engine's controllers: it takes the
// playback records that are asked for and applies every change request at once.
class Model : public Playback::Details::ObjectViewBase,
              public Composition::CompositionView,
              public Composition::MarkerView,
              public Composition::RangeView,
              public Media::View<Media::Video>
{
public:
    Model()
        : PubSub::Agent("PlayerTest::Model")
    {
        Playback::Details::ObjectViewBase::ownerAdder().subscribeAll(
            Playback::Details::ObjectViewBase::objectTypeName());
    }
    ~Model() override
    {
        Playback::Details::ObjectViewBase::ownerAdder().unsubscribeAll(
            Playback::Details::ObjectViewBase::objectTypeName());
    }

    // A composition of the given length and picture size, with its marker at 0.
    Composition::Object const* compose(long long length, int width = 1920, int height = 1080)
    {
        auto part = std::make_unique<Part>();
        part->video.width = width;
        part->video.height = height;
        part->range.from = 0;
        part->range.to = length;
        Media::View<Media::Video>::doAdd(&part->video, true);
        Composition::MarkerView::doAdd(&part->marker, true);
        Composition::RangeView::doAdd(&part->range, true);
        part->composition.video = &part->video;
        part->composition.videos.insert(&part->video);
        part->composition.marker = &part->marker;
        part->composition.markers.insert(&part->marker);
        part->composition.range = &part->range;
        part->composition.ranges.insert(&part->range);
        Composition::CompositionView::doAdd(&part->composition, true);
        m_parts.push_back(std::move(part));
        return &m_parts.back()->composition;
    }
    // Takes a composition away as the composition controller does: the composition first, then its parts.
    void dispose(Composition::Object const* composition)
    {
        for (auto it = m_parts.begin(); it != m_parts.end(); ++it) {
            Part& part = **it;
            if (&part.composition != composition)
                continue;
            Composition::CompositionView::doRemove(&part.composition);
            Composition::MarkerView::doRemove(&part.marker);
            Composition::RangeView::doRemove(&part.range);
            Media::View<Media::Video>::doRemove(&part.video);
            m_parts.erase(it);
            return;
        }
    }
    Composition::Range const* addRange(long long from, long long to)
    {
        m_ranges.push_back(std::make_unique<Composition::Range>());
        m_ranges.back()->from = from;
        m_ranges.back()->to = to;
        Composition::RangeView::doAdd(m_ranges.back().get(), true);
        return m_ranges.back().get();
    }
    void removeRange(Composition::Range const* range) { Composition::RangeView::doRemove(range); }

    void moveMarker(Composition::Marker const* marker, long long position)
    {
        auto chain = Composition::MarkerView::change(marker);
        chain->position = position;
    }
    void resize(Media::Video const* video, int width, int height)
    {
        auto chain = Media::View<Media::Video>::change(video);
        chain->width = width;
        chain->height = height;
    }
    void setState(Playback::Object const* playback, Playback::Object::State state)
    {
        auto chain = Playback::Details::ObjectViewBase::change(playback);
        chain->state = state;
    }
    void setWaiting(Playback::Object const* playback, bool waiting)
    {
        auto chain = Playback::Details::ObjectViewBase::change(playback);
        chain->isWaiting = waiting;
    }
    void bind(Playback::Object const* playback, Composition::Range const* range)
    {
        auto chain = Playback::Details::ObjectViewBase::change(playback);
        chain->boundRange = range;
    }
    void setMedia(Playback::Object const* playback, Media::Video const* video, Media::Audio const* audio)
    {
        auto chain = Playback::Details::ObjectViewBase::change(playback);
        chain->video = video;
        chain->audio = audio;
    }

    int playbackChanges = 0;

protected:
    using Playback::Details::ObjectViewBase::changeRequested;
    void changeRequested(Playback::Object* stored, Playback::Object* edited) override
    {
        ++playbackChanges;
        Playback::Details::ObjectViewBase::changeRequested(stored, edited);
    }

private:
    struct Part
    {
        Media::Video video;
        Composition::Marker marker;
        Composition::Range range;
        Composition::Object composition;
    };
    std::vector<std::unique_ptr<Part>> m_parts;
    std::vector<std::unique_ptr<Composition::Range>> m_ranges;
};

// Marks a video output initialized, as the device controller does once its window is up.
class Device : public ::Device::View<::Device::Output<Media::Video>>
{
public:
    Device()
        : PubSub::Agent("PlayerTest::Device")
    { }
    void initialize(::Device::Output<Media::Video> const* output)
    {
        observe(output);
        auto chain = change(output);
        chain->initialized = true;
    }
};

// Counts frame steps sent to one playback record.
class StepRecorder : public PubSub::Subscriber<Playback::FrameSeekRequest>
{
public:
    explicit StepRecorder(Playback::Object const* playback)
        : PubSub::Agent("PlayerTest::StepRecorder")
        , m_playback(playback)
    {
        subscribe(playback);
    }
    ~StepRecorder() override { unsubscribe(m_playback); }
    void notify(Playback::FrameSeekRequest const& request) override { steps.push_back(request.frames); }
    std::vector<int> steps;

private:
    Playback::Object const* m_playback;
};

} // namespace PlayerTest
