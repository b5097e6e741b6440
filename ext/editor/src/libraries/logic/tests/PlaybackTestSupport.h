#pragma once

#include <memory>
#include <vector>

#include "Connection/View.h"
#include "Device/Output.h"
#include "Playback/Controller.h"
#include "Playback/FrameSeekRequest.h"
#include "Playback/Object.h"
#include "Playback/View.h"

#include <corebase/RefCountable.h>
#include <rtengine/IVideoRenderer.h>

#include <atomic>

namespace PlaybackTest {

// Adds playback records the way a player view does and asks their owner for every change.
class Panel : public Playback::View
{
public:
    Panel()
        : PubSub::Agent("Panel")
    { }
    ~Panel() override
    {
        for (auto& record : m_records)
            if (Playback::Details::ObjectViewBase::knows(record.get()))
                Playback::Details::ObjectViewBase::doRemove(record.get());
    }

    Playback::Object const* add(Media::Video const* video, Media::Audio const* audio, Composition::Marker const* marker,
        Composition::Range const* bound = nullptr)
    {
        m_records.push_back(std::make_unique<Playback::Object>());
        Playback::Object* record = m_records.back().get();
        record->video = video;
        record->audio = audio;
        record->position = marker;
        record->boundRange = bound;
        Playback::Details::ObjectViewBase::doAdd(record, false);
        return record;
    }
    void remove(Playback::Object const* record) { Playback::Details::ObjectViewBase::doRemove(record); }
    void setState(Playback::Object const* record, Playback::Object::State state)
    {
        auto chain = Playback::Details::ObjectViewBase::change(record);
        chain->state = state;
    }
    void setMedia(Playback::Object const* record, Media::Video const* video, Media::Audio const* audio)
    {
        auto chain = Playback::Details::ObjectViewBase::change(record);
        chain->video = video;
        chain->audio = audio;
    }
    void setBound(Playback::Object const* record, Composition::Range const* range)
    {
        auto chain = Playback::Details::ObjectViewBase::change(record);
        chain->boundRange = range;
    }
    // As the player panel does: stop first, then step.
    void step(Playback::Object const* record, int frames)
    {
        setState(record, Playback::Object::Stopped);
        PubSub::Publisher<Playback::FrameSeekRequest>::publish(Playback::FrameSeekRequest(record, frames));
    }
    void moveMarker(Composition::Marker const* marker, long long position)
    {
        auto chain = Composition::MarkerView::change(marker);
        chain->position = position;
        chain->user = true;
    }

private:
    std::vector<std::unique_ptr<Playback::Object>> m_records;
};

// A video renderer that counts what it is given.
class CountingRenderer : public Vorlix::RefCountImpl<Vorlix::Player::IVideoRenderer>
{
public:
    void DisplayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame) override
    {
        if (frame)
            ++frames;
    }
    void DisplayOverlayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo>, AlignmentFlag) override { }
    void PrepareForRender(unsigned, unsigned) override { }

    std::atomic<int> frames {0};
};

// Links a video output to a renderer, as the device layer does.
class RendererLinks : public Connection::View<Device::Output<Media::Video>, Vorlix::Player::IVideoRenderer>
{
public:
    RendererLinks()
        : PubSub::Agent("RendererLinks")
    { }
    void link(Device::Output<Media::Video> const* output, Vorlix::Player::IVideoRenderer const* renderer)
    {
        addConnection(output, renderer);
    }
    void unlink(Device::Output<Media::Video> const* output, Vorlix::Player::IVideoRenderer const* renderer)
    {
        removeConnection(output, renderer);
    }
};

} // namespace PlaybackTest
