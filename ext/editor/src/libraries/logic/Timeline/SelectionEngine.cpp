#include "Timeline/SelectionEngine.h"

#include "Timeline/BuildContext.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipEngine.h"
#include "Timeline/Object.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Timeline {

Controller::SelectionEngine::SelectionEngine(Controller& controller)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
{ }

Controller::SelectionEngine::~SelectionEngine()
{
    // Only the records go; the sets died with their timelines.
    for (auto const& entry : m_selections)
        forget(entry.second);
    for (auto const& entry : m_selections)
        delete entry.second;
}

Controller::SelectionEngine::ClipSet* Controller::SelectionEngine::provideSelection(Timeline::Object const* timeline)
{
    auto const found = m_selections.find(timeline);
    if (found != m_selections.end())
        return found->second;
    auto set = std::make_unique<ClipSet>();
    ClipSet* const raw = set.release();
    m_selections[timeline] = raw;
    doAdd(raw, true);
    return raw;
}

Controller::SelectionEngine::ClipSet const* Controller::SelectionEngine::selection(
    Timeline::Object const* timeline) const
{
    auto const found = m_selections.find(timeline);
    return found == m_selections.end() ? nullptr : found->second;
}

void Controller::SelectionEngine::destroySelection(Timeline::Object const* timeline)
{
    auto const found = m_selections.find(timeline);
    if (found == m_selections.end())
        return;
    std::unique_ptr<ClipSet> set(found->second);
    m_selections.erase(found);
    doRemove(set.get());
}

void Controller::SelectionEngine::verify(Timeline::Object const* current, Timeline::Object* edited)
{
    // The clips the edit takes out are unselected when it is stored (Controller::store), not before.
    edited->selection = current->selection;
}

void Controller::SelectionEngine::dropClips(
    Timeline::Object const* timeline, std::vector<Timeline::Clip const*> const& gone)
{
    ClipSet const* set = timeline->selection;
    if (!set || !knows(set))
        return;
    std::vector<Timeline::Clip const*> selected;
    for (Timeline::Clip const* clip : gone) {
        if (set->items.count(clip))
            selected.push_back(clip);
    }
    unselect(set, selected);
}

void Controller::SelectionEngine::unselect(ClipSet const* set, std::vector<Timeline::Clip const*> const& clips)
{
    if (clips.empty())
        return;
    auto edit = change(set);
    for (Timeline::Clip const* clip : clips)
        edit->items.erase(clip);
}

void Controller::SelectionEngine::changeRequested(ClipSet* current, ClipSet* edited)
{
    // Each selected master's first companion audio in the order of its timeline's links: one walk over the links
    // of each timeline, looking only at the selected masters that belong to it.
    std::vector<Timeline::Clip const*> companions;
    std::set<Timeline::Clip const*> done;
    for (auto const& entry : m_selections) {
        Timeline::Object const* const timeline = entry.first;
        done.clear();
        for (auto const& [slave, link] : timeline->links) {
            if (!edited->items.count(link.master) || done.count(link.master))
                continue;
            auto const timing = timeline->clips.find(slave);
            if (timing == timeline->clips.end() || timing->second.track != TrackTypes::VideoAudio)
                continue;
            // Its first companion decides for a master. Only clips the controller holds are looked into; a view may
            // still name one that has gone.
            done.insert(link.master);
            ClipEngine const* engine = m_controller.clipEngine(link.master);
            if (engine && engine->timeline() == timeline)
                companions.push_back(slave);
        }
    }
    edited->items.insert(companions.begin(), companions.end());
    Selection::View<Timeline::Clip>::changeRequested(current, edited);
}

} // namespace Timeline
