#pragma once

#include "Composition/Range.h"
#include "Connection/View.h"
#include "Effect/Details/EffectListRequests.h"
#include "Effect/EffectHelper.h"
#include "PubSub/Publisher.h"
#include "Serialize/Trash.h"
#include "StaticPreview/Object.h"
#include "Timeline/Controller.h"
#include "Timeline/Details/ClipViewBase.h"
#include "Types/String.h"

#include <deque>
#include <memory>

namespace Stabilization {
class Object;
}

namespace Timeline {

// Puts into `trash` the records a clip owns besides itself, its preview and its file: transition, overlay,
// envelopes, rhythm, stabilization and effects.
void trashOwnedRecords(Timeline::Clip const& clip, Serialize::Trash& trash);

// The owner of one clip and of everything the clip refers to: completes the clip when it enters a timeline,
// serves the change requests other views publish for it, and deletes it with all it holds when it leaves.
// The texts and the preview picture a clip refers to live here, so that a clip copied by a split or by a
// view's edit never shares them with another clip: the preview a clip comes with is taken over, one that
// another engine holds is copied.
class Controller::ClipEngine : public Details::ClipViewBase,
                               public Connection::View<Composition::Range, StaticPreview::Object>,
                               public Effect::EffectSorter,
                               public PubSub::Publisher<Effect::Details::AddDefaultPiPEffectRequest,
                                   Effect::Details::RemoveAllPiPEffectsRequest>
{
public:
    ClipEngine(Controller& controller, Timeline::Object const* timeline);
    ~ClipEngine() override;

    void initClip(Timeline::Clip const* clip, ClipTiming const& timing);

    // Points the clip at this engine's texts and preview; the preview held before, for the caller to drop
    // once the change that replaced it has been told.
    std::unique_ptr<StaticPreview::Object> fixHolders(Timeline::Clip* clip);
    void fixHolders(Stabilization::Object* stabilization);

    void fixupEffects(Timeline::Clip* clip, Serialize::Trash& trash);
    static void filterEffects(std::deque<Effect::Object const*>& effects, Timeline::Clip::ClipType type,
        Serialize::Trash& trash);
    static void removeDuplicates(std::deque<Effect::Object const*>& effects, Serialize::Trash& trash);

    Timeline::Object const* timeline() const { return m_timeline; }
    Timeline::Clip const* clip() const { return m_clip; }
    Composition::Range const& range() const { return m_range; }
    Composition::Range& range() { return m_range; }
    StaticPreview::Object const* preview() const { return m_preview.get(); }

protected:
    using Details::ClipViewBase::removed;
    using Details::ClipViewBase::changeRequested;
    void removed(Timeline::Clip const* clip) override;
    void changeRequested(Timeline::Clip* current, Timeline::Clip* edited) override;
    using Connection::View<Composition::Range, StaticPreview::Object>::connectionAdded;
    void connectionAdded(Composition::Range const* range, StaticPreview::Object const* picture) override;

private:
    // Moves the picture-in-picture effects of the list out of it, into the trash.
    void removePiPEffects(std::deque<Effect::Object const*>& effects, Serialize::Trash& trash);
    // Holds `picture` itself when `own`, else a copy of it; returns the preview held before.
    std::unique_ptr<StaticPreview::Object> takePreview(StaticPreview::Object const* picture, bool own);

    Controller& m_controller;
    Timeline::Object const* m_timeline;
    Timeline::Clip const* m_clip = nullptr;
    Types::String m_name;
    Types::String m_pathStabilized;
    Types::String m_pathOriginal;
    Composition::Range m_range;
    std::unique_ptr<StaticPreview::Object> m_preview;
};

} // namespace Timeline
