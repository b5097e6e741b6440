#include "Timeline/ClipEngine.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Stabilization/Object.h"
#include "Timeline/EngineCalls.h"
#include "Transition/Object.h"

#include <QFileInfo>

#include <map>
#include <vector>

namespace Timeline {

Controller::ClipEngine::ClipEngine(Controller& controller, Timeline::Object const* timeline)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
    , m_timeline(timeline)
{ }

Controller::ClipEngine::~ClipEngine()
{
    if (m_preview)
        m_controller.m_heldPreviews.erase(m_preview.get());
    if (!m_clip)
        return;
    Timeline::Clip const* const clip = m_clip;
    removeSource(&m_range);
    EngineCalls::cleanupSource(m_controller, clip);
    // The removed hook deletes the clip and what it holds.
    Details::ClipViewBase::doRemove(clip);
}

void Controller::ClipEngine::initClip(Timeline::Clip const* clip, ClipTiming const& timing)
{
    auto* const own = const_cast<Timeline::Clip*>(clip);
    m_clip = clip;
    fixHolders(own);
    if (own->stabilization)
        fixHolders(const_cast<Stabilization::Object*>(own->stabilization));
    {
        Message::View<Timeline::Clip>::SetterChain add(this, own, true);
        own->timeline = m_timeline;
        own->range = &m_range;
        addSource(&m_range);

        if (!own->name) {
            if (own->file && own->file->path && !own->file->path->isEmpty())
                m_name = QFileInfo(*own->file->path).fileName();
            else
                m_name = QStringLiteral("Default name");
            own->name = &m_name;
        }

        Serialize::Trash trash;
        if (timing.track == TrackTypes::OverlayVideo) {
            // Only the default picture-in-picture effect is added, and only when the clip has none.
            std::deque<Effect::Object const*> probe = own->effects;
            std::deque<Effect::Object const*> found;
            PubSub::Publisher<Effect::Details::AddDefaultPiPEffectRequest, Effect::Details::RemoveAllPiPEffectsRequest>::publish(
                Effect::Details::RemoveAllPiPEffectsRequest(&probe, &found));
            if (found.empty())
                PubSub::Publisher<Effect::Details::AddDefaultPiPEffectRequest,
                    Effect::Details::RemoveAllPiPEffectsRequest>::publish(
                    Effect::Details::AddDefaultPiPEffectRequest(&own->effects));
        } else {
            removePiPEffects(own->effects, trash);
        }
        fixupEffects(own, trash);
    }
    EngineCalls::provideSource(m_controller, clip, timing);
}

void Controller::ClipEngine::removePiPEffects(std::deque<Effect::Object const*>& effects, Serialize::Trash& trash)
{
    std::deque<Effect::Object const*> removedEffects;
    PubSub::Publisher<Effect::Details::AddDefaultPiPEffectRequest, Effect::Details::RemoveAllPiPEffectsRequest>::publish(
        Effect::Details::RemoveAllPiPEffectsRequest(&effects, &removedEffects));
    for (Effect::Object const* effect : removedEffects)
        trash.push(effect);
}

std::unique_ptr<StaticPreview::Object> Controller::ClipEngine::fixHolders(Timeline::Clip* clip)
{
    if (clip->name) {
        m_name = Types::String(static_cast<QString const&>(*clip->name));
        clip->name = &m_name;
    } else {
        m_name = Types::String();
    }
    std::unique_ptr<StaticPreview::Object> previous;
    // A preview no engine holds is the clip's own (what a project load, a paste or an undo read for it):
    // nothing else deletes it. One that another clip's engine holds (a split part's) stays that engine's.
    if (clip->preview != m_preview.get())
        previous = takePreview(clip->preview, m_controller.m_heldPreviews.count(clip->preview) == 0);
    clip->preview = m_preview.get();
    return previous;
}

std::unique_ptr<StaticPreview::Object> Controller::ClipEngine::takePreview(
    StaticPreview::Object const* picture, bool own)
{
    if (picture == m_preview.get())
        return nullptr;
    std::unique_ptr<StaticPreview::Object> next;
    if (own)
        next.reset(const_cast<StaticPreview::Object*>(picture));
    else if (picture)
        next.reset(picture->clone());
    auto& held = m_controller.m_heldPreviews;
    if (m_preview)
        held.erase(m_preview.get());
    if (next)
        held.insert(next.get());
    std::swap(m_preview, next);
    return next;
}

void Controller::ClipEngine::fixHolders(Stabilization::Object* stabilization)
{
    if (!stabilization)
        return;
    if (stabilization->pathOriginal) {
        m_pathOriginal = Types::String(static_cast<QString const&>(*stabilization->pathOriginal));
        stabilization->pathOriginal = &m_pathOriginal;
    }
    if (stabilization->pathStabilized) {
        m_pathStabilized = Types::String(static_cast<QString const&>(*stabilization->pathStabilized));
        stabilization->pathStabilized = &m_pathStabilized;
    }
}

void Controller::ClipEngine::fixupEffects(Timeline::Clip* clip, Serialize::Trash& trash)
{
    filterEffects(clip->effects, clip->type, trash);
    removeDuplicates(clip->effects, trash);
    sortEffects(clip->effects);
}

void Controller::ClipEngine::filterEffects(
    std::deque<Effect::Object const*>& effects, Timeline::Clip::ClipType type, Serialize::Trash& trash)
{
    std::deque<Effect::Object const*> kept;
    for (Effect::Object const* effect : effects) {
        bool const keep = effect
            && ((type == Timeline::Clip::VideoClip && effect->type() == Effect::Video)
                || (type == Timeline::Clip::AudioClip && effect->type() == Effect::Audio));
        if (keep)
            kept.push_back(effect);
        else
            trash.push(effect);
    }
    effects = std::move(kept);
}

void Controller::ClipEngine::removeDuplicates(std::deque<Effect::Object const*>& effects, Serialize::Trash& trash)
{
    std::map<uint32_t, std::size_t> last;
    for (std::size_t i = 0; i < effects.size(); ++i)
        last[effects[i]->uniqueId] = i;
    std::deque<Effect::Object const*> kept;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (last[effects[i]->uniqueId] == i)
            kept.push_back(effects[i]);
        else if (effects[i] != effects[last[effects[i]->uniqueId]])
            trash.push(effects[i]);
    }
    effects = std::move(kept);
}

void Controller::ClipEngine::changeRequested(Timeline::Clip* current, Timeline::Clip* edited)
{
    Serialize::Trash trash;
    bool content = false;
    if (edited->transition != current->transition) {
        trash.push(current->transition);
        content = true;
    } else if (edited->volume != current->volume || edited->volumeNormalize != current->volumeNormalize) {
        content = true;
    }
    auto replaced = [&trash, &content](Serialize::ISerializable const* was, Serialize::ISerializable const* now) {
        if (was != now) {
            trash.push(was);
            content = true;
        }
    };
    replaced(current->overlay, edited->overlay);
    replaced(current->volumeEnvelope, edited->volumeEnvelope);
    replaced(current->cropEnvelope, edited->cropEnvelope);
    replaced(current->moveEnvelope, edited->moveEnvelope);
    if (current->rhythm != edited->rhythm)
        trash.push(current->rhythm);
    if (current->stabilization != edited->stabilization)
        trash.push(current->stabilization);
    if (current->effects != edited->effects) {
        fixupEffects(edited, trash);
        content = true;
    }
    bool const state = current->broken != edited->broken || current->enabled != edited->enabled;
    // The stored clip points at the replaced preview until the change is told.
    std::unique_ptr<StaticPreview::Object> const replacedPreview = fixHolders(edited);
    if (edited->stabilization && edited->stabilization != current->stabilization)
        fixHolders(const_cast<Stabilization::Object*>(edited->stabilization));

    Details::ClipViewBase::changeRequested(current, edited);

    if (content) {
        EngineCalls::updateSourceContent(m_controller, current);
        m_controller.invalidateComposition(m_timeline);
    } else if (state) {
        m_controller.invalidateComposition(m_timeline);
    }
}

void Controller::ClipEngine::connectionAdded(Composition::Range const*, StaticPreview::Object const* picture)
{
    if (!m_clip)
        return;
    // The picture stays the composition's; the one replaced goes once the clip no longer points at it.
    std::unique_ptr<StaticPreview::Object> const replaced = takePreview(picture, false);
    auto edit = Message::View<Timeline::Clip>::change(m_clip);
    edit->preview = m_preview.get();
}

void Controller::ClipEngine::removed(Timeline::Clip const* clip)
{
    Details::ClipViewBase::removed(clip);
    if (clip != m_clip)
        return;
    m_clip = nullptr;
    std::unique_ptr<Timeline::Clip> owned(const_cast<Timeline::Clip*>(clip));
    Serialize::Trash trash;
    trashOwnedRecords(*owned, trash);
}

void trashOwnedRecords(Timeline::Clip const& clip, Serialize::Trash& trash)
{
    trash.push(clip.transition);
    trash.push(clip.overlay);
    trash.push(clip.volumeEnvelope);
    trash.push(clip.cropEnvelope);
    trash.push(clip.moveEnvelope);
    trash.push(clip.rhythm);
    trash.push(clip.stabilization);
    for (Effect::Object const* effect : clip.effects)
        trash.push(effect);
}

} // namespace Timeline
