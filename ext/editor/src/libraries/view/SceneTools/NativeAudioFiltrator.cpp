#include "SceneTools/NativeAudioFiltrator.h"

#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"

void NativeAudioFiltrator::operator()(std::set<Timeline::Clip const*>& clips, Timeline::Object const* timeline) const
{
    if (!timeline)
        return;
    for (auto it = clips.begin(); it != clips.end();) {
        auto const found = timeline->clips.find(*it);
        if (found == timeline->clips.end() || found->second.track == TrackTypes::VideoAudio)
            it = clips.erase(it);
        else
            ++it;
    }
}
