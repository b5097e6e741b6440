#pragma once

#include <set>

namespace Timeline {
class Clip;
}

namespace Editor {

// The editor side of an editor record: the engine asks it which clips it edits and tells it when to
// read them, write them and let them go.
class Worker
{
public:
    virtual ~Worker();

    // Removes the clips the editor never edits.
    virtual void filterClips(std::set<Timeline::Clip const*>& clips) const = 0;
    // Whether the editor can edit exactly these clips.
    virtual bool canAccept(std::set<Timeline::Clip const*> const& clips) const = 0;
    virtual void onLoad() = 0;
    virtual void onApply() = 0;
    virtual void onReset() = 0;
};

} // namespace Editor
