#pragma once

#include "gui/StandInDialog.h"

#include "Device/Output.h"

namespace Playback {
class Object;
}
namespace Timeline {
class Object;
}

// The film-maker wizard. Not built yet: it runs without showing anything and answers 0.
class FilmMaker : public StandInDialog
{
    Q_OBJECT
public:
    explicit FilmMaker(QWidget* parent);

    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    void setVideoDevice(Device::Output<Media::Video> const* output) { m_output = output; }
    void setPlayback(Playback::Object const* playback) { m_playback = playback; }

private:
    Timeline::Object const* m_timeline = nullptr;
    Device::Output<Media::Video> const* m_output = nullptr;
    Playback::Object const* m_playback = nullptr;
};
