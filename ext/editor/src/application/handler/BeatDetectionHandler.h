#pragma once

#include <QObject>

class QWidget;

namespace Playback {
class Object;
}
namespace Timeline {
class Object;
}

// Runs beat detection on the selected audio clip with its progress dialog. Not built yet: it keeps
// what it is given.
class BeatDetectionHandler : public QObject
{
    Q_OBJECT
public:
    explicit BeatDetectionHandler(QWidget* parent);
    ~BeatDetectionHandler() override;

    void setPlayback(Playback::Object const* playback) { m_playback = playback; }
    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }

private:
    Playback::Object const* m_playback = nullptr;
    Timeline::Object const* m_timeline = nullptr;
};
