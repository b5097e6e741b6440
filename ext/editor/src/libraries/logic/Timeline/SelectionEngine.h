#pragma once

#include "Selection/View.h"
#include "Timeline/Controller.h"

#include <map>
#include <vector>

namespace Timeline {

// Owns one clip selection per timeline. Selecting a clip also selects its companion audio, and clips that
// leave a timeline leave its selection in the same change.
class Controller::SelectionEngine : public Selection::View<Timeline::Clip>
{
public:
    using ClipSet = Selection::Set<Timeline::Clip>;

    explicit SelectionEngine(Controller& controller);
    ~SelectionEngine() override;

    ClipSet* provideSelection(Timeline::Object const* timeline);
    // The edited state keeps the timeline's selection set.
    void verify(Timeline::Object const* current, Timeline::Object* edited);
    // The clips an edit took out, once stored, leave the timeline's selection.
    void dropClips(Timeline::Object const* timeline, std::vector<Timeline::Clip const*> const& gone);
    void destroySelection(Timeline::Object const* timeline);

    ClipSet const* selection(Timeline::Object const* timeline) const;

protected:
    using Selection::View<Timeline::Clip>::changeRequested;
    void changeRequested(ClipSet* current, ClipSet* edited) override;

private:
    // One change of the set that takes the clips out of it; none for no clips.
    void unselect(ClipSet const* set, std::vector<Timeline::Clip const*> const& clips);

    Controller& m_controller;
    std::map<Timeline::Object const*, ClipSet*> m_selections;
};

} // namespace Timeline
