#include "Tools/AbstractTimelineAudioTool.h"

#include "Editor/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"

AbstractTimelineAudioTool::AbstractTimelineAudioTool(QWidget* parent)
    : AbstractTimelineTool(parent, {}, OnActivity)
{ }

AbstractTimelineAudioTool::~AbstractTimelineAudioTool() = default;

AbstractTimelineAudioTool::ClipSet AbstractTimelineAudioTool::audios(ClipSet const& clips) const
{
    ClipSet result;
    Timeline::Object const* timeline = editor()->timeline;
    for (Timeline::Clip const* clip : clips) {
        if (clip->type == Timeline::Clip::AudioClip) {
            result.insert(clip);
        } else if (clip->type == Timeline::Clip::VideoClip && timeline) {
            for (auto const& [slave, link] : timeline->links) {
                if (link.master != clip)
                    continue;
                auto const timing = timeline->clips.find(slave);
                if (timing != timeline->clips.end() && timing->second.track == TrackTypes::VideoAudio) {
                    result.insert(slave);
                    break;
                }
            }
        }
    }
    return result;
}

Timeline::Clip const* AbstractTimelineAudioTool::currentClip() const
{
    ClipSet const found = audios(editor()->clips);
    return found.empty() ? nullptr : *found.begin();
}

bool AbstractTimelineAudioTool::canAccept(ClipSet const& clips) const
{
    if (!editor()->timeline || clips.empty())
        return false;
    return audios(clips).size() == 1;
}
