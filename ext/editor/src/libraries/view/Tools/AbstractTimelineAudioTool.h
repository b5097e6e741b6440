#pragma once

#include "Tools/AbstractTimelineTool.h"

// A timeline tool for one audio clip: an audio clip selected alone, or the sound that a selected video
// carries on its native audio track.
class AbstractTimelineAudioTool : public AbstractTimelineTool
{
    Q_OBJECT
public:
    explicit AbstractTimelineAudioTool(QWidget* parent);
    ~AbstractTimelineAudioTool() override;

    // The audio clips of the set: audio clips themselves, and for a video the first clip of the
    // record's timeline linked to it as master on the native audio track.
    ClipSet audios(ClipSet const& clips) const;
    // The first audio clip the record's clips resolve to; null when they resolve to none.
    Timeline::Clip const* currentClip() const;

    // Exactly one audio clip, on a timeline.
    bool canAccept(ClipSet const& clips) const override;
};
