#pragma once

// Projects whose timelines a damaged file would give: each row spoils a small sound project in one
// way that reading an archive can produce (a reference to an object the archive does not declare
// reads as null; one to another declared object reads as that object).
#include "Bundle/ProjectBundle.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <QString>

#include <functional>
#include <vector>

namespace DamagedProjects {

// A video clip on the main track with its sound linked to it, and a clip of no timeline that
// damaged links may name.
struct Project
{
    Project()
    {
        video.type = Timeline::Clip::VideoClip;
        sound.type = Timeline::Clip::AudioClip;
        outsider.type = Timeline::Clip::AudioClip;
        for (Timeline::Clip* clip : {&video, &sound, &outsider})
            clip->sourceDuration = 4000;
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::MainVideo;
        timing.duration = 4000;
        timing.sourceDuration = 4000;
        timeline.clips[&video] = timing;
        timing.track = TrackTypes::VideoAudio;
        timeline.clips[&sound] = timing;
        timeline.links[&sound].master = &video;
    }

    Timeline::Object timeline;
    Timeline::Clip video;
    Timeline::Clip sound;
    Timeline::Clip outsider;
};

struct Case
{
    char const* damage;
    std::function<void(Project&)> spoil;
    bool loads;
};

inline std::vector<Case> cases()
{
    return {
        {"none", [](Project&) {}, true},
        {"a clip that reads as null", [](Project& p) { p.timeline.clips[nullptr] = p.timeline.clips[&p.video]; },
            false},
        {"a link of a clip that reads as null", [](Project& p) { p.timeline.links[nullptr].master = &p.video; }, false},
        {"a link to a master that reads as null", [](Project& p) { p.timeline.links[&p.sound].master = nullptr; },
            false},
        {"a link to a clip of no timeline", [](Project& p) { p.timeline.links[&p.sound].master = &p.outsider; }, false},
        {"a link of a clip of no timeline", [](Project& p) { p.timeline.links[&p.outsider].master = &p.video; }, false},
        {"a clip linked to itself", [](Project& p) { p.timeline.links[&p.sound].master = &p.sound; }, false},
        {"links in a circle", [](Project& p) { p.timeline.links[&p.video].master = &p.sound; }, false},
        {"an effect that reads as null", [](Project& p) { p.video.effects.push_back(nullptr); }, false},
    };
}

// The spoilt project as a bundle at path.
inline bool write(Case const& c, QString const& path)
{
    Project project;
    c.spoil(project);
    return State::WriteBundle(path, &project.timeline);
}

} // namespace DamagedProjects
