#pragma once

#include <QWidget>

namespace Playback {
class Object;
}
namespace Timeline {
class Object;
}

// The voice-over page of the workspace: records narration while the project plays.
class VoiceOverWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VoiceOverWidget(QWidget* parent = nullptr);
    ~VoiceOverWidget() override;

    void init();
    void setPlayback(Playback::Object const* playback);
    void setTimeline(Timeline::Object const* timeline);
};
