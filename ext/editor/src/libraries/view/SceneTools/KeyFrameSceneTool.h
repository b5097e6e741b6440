#pragma once

#include "SceneTools/AbstractSceneTool.h"

#include "Animation/Item.h"
#include "Animation/Requests.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transformation/Object.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <optional>

namespace Timeline {
class ClipTiming;
}
namespace Vorlix::Core {
class ScopedFunctionCall;
}

// Edits one key of an animated transformation of a clip (its crop or its move envelope) on the
// player's editing scene. A key is selected by an Animation::KeyValueEditRequest routed to the
// envelope (the timeline's envelope lines publish them when the user picks a key point, the tools
// after adding keys): the playback position jumps to the key, the engine loads the tool, the key's
// transformation is shown on the scene, and the user's edits are written back into that key. Any
// move of the position by the user, the loss of the scene or the engine's reset ends the selection
// and broadcasts an unrouted request (no key is edited). An Animation::ClearRequest routed to the
// envelope calls clear().
//
// How a tool plugs in:
// - derive from this class (it is the AbstractSceneTool) and name the bus agent in the constructor;
// - in the constructor, after building its own parts, call startKeyEditing() once;
// - name the clip's envelope it edits to the constructor; implement updateAvailability (enables
//   the tool's add buttons; called on every load, position and playback change), buildKeyScene
//   (puts the key's items on the scene and loads the scene tool), createPreviousKeyItem (the faint
//   copy of the neighbouring key; null for none), hasKeyItems / canApplyKey (whether the scene part
//   is in place), editedValue (the key value read back from the scene tool) and resetKeyScene (takes
//   the tool's items off and resets the scene tool);
// - call scheduleApply() when the scene tool changes; load(), apply() and reset() of this class do
//   the rest. A tool that needs more in load() or reset() overrides them and calls these first.
// The clip's timing converts positions and steps; a clip without a source length (0 or less) counts
// as no clip: nothing is selected, added or written.
class KeyFrameSceneTool : public AbstractSceneTool,
                          public PubSub::Subscriber<Animation::KeyValueEditRequest<Animation::TransformationEnvelope>,
                              Animation::ClearRequest<Animation::TransformationEnvelope>>,
                          public PubSub::Publisher<Animation::KeyValueEditRequest<Animation::TransformationEnvelope>>
{
    Q_OBJECT
public:
    using Envelope = Animation::TransformationEnvelope;
    using Key = Envelope::Key;
    using EditRequest = Animation::KeyValueEditRequest<Envelope>;
    using ClearRequest = Animation::ClearRequest<Envelope>;

    // `envelope`: the member of the clip that holds the envelope the tool edits.
    explicit KeyFrameSceneTool(Envelope const* Timeline::Clip::*envelope, QWidget* parent = nullptr);
    ~KeyFrameSceneTool() override;

    // Selects the key of the request (a request for another envelope, past the last key or without a
    // current clip is ignored).
    void notify(EditRequest const& request) override;
    // clear() when the request is routed to the current clip's envelope.
    void notify(ClearRequest const& request) override;

    // Runs the availability update, then shows the selected key on the scene unless the scene shows
    // it already.
    void load() override;
    // Writes the scene tool's value into the selected key.
    void apply() override;
    // The current clip has the tool's envelope.
    bool isApplied() const override;
    // Drops the scene and the selection; publishes an unrouted request when a key was selected.
    void reset() override;

    // A timeline position (ms) of the current clip as a step of its source, and back; -1 without a
    // current clip (or one without a source length).
    double position2step(long long position) const;
    long long step2position(double step) const;

    // Whether a load would build the scene again: no key selected, another scene rectangle, no items
    // or no applied value, or a key matrix other than the one this tool wrote last. Opacities do not
    // count.
    bool hasSignificantChanges() const;
    // Takes the key's items and the previous-key item off the scene, resets the scene tool, forgets
    // the last applied value and gives the view its margin back.
    void resetScene();

    // The current clip's envelope (null without one).
    Envelope const* currentEnvelope() const;
    // The current clip's timing when the clip has a source length; null otherwise.
    Timeline::ClipTiming const* currentTiming() const;

    std::optional<std::size_t> selectedKey() const { return m_selectedKey; }
    std::optional<double> selectedKeyTime() const { return m_selectedKeyTime; }
    std::optional<Transformation::Object> const& lastAppliedValue() const { return m_lastApplied; }
    QRectF storedSceneRect() const { return m_storedSceneRect; }
    QGraphicsObject* previousKeyItem() const { return m_previousKeyItem; }

protected:
    // The construction steps of key editing; call once at the end of the derived constructor.
    void startKeyEditing();

    // The envelope of the clip the tool edits; a setter chain's copy of the clip owns the new one it is given.
    Envelope const* envelopeOf(Timeline::Clip const& clip) const;
    void setEnvelope(Timeline::Clip& copy, std::unique_ptr<Envelope> envelope) const;
    // Enables or disables the tool's controls for adding keys.
    virtual void updateAvailability() = 0;
    // Builds the tool's scene part for the key, under the apply lock, with the scene client in use
    // and the scene rectangle stored; resetScene() first (after reading what it needs of the old
    // items).
    virtual void buildKeyScene(Key const& key) = 0;
    // The faint copy of the previous key under the edited one, added to the scene through the helper;
    // null for none.
    virtual QGraphicsObject* createPreviousKeyItem(Key const& previous) = 0;
    // Whether the tool's scene items are in place for a comparison, and whether an apply may write.
    virtual bool hasKeyItems() const = 0;
    virtual bool canApplyKey() const { return hasKeyItems(); }
    // The value an apply writes: `key` with what the scene tool holds.
    virtual Transformation::Object editedValue(Transformation::Object const& key) const = 0;
    // Takes the tool's own items off the scene and resets its scene tool; nothing when there are none.
    virtual void resetKeyScene() = 0;
    // Whether the tool has a scene part to reset.
    virtual bool hasAnyKeyItem() const = 0;

    // The selection ends without a broadcast (the tool's destructor).
    void forgetSelection();

private:
    void onPlaybackStateChanged();
    void jumpToPreviousKey();
    void buildScene(Key const& key);

    std::optional<std::size_t> m_selectedKey;
    std::optional<double> m_selectedKeyTime;
    std::optional<Transformation::Object> m_lastApplied;
    QRectF m_storedSceneRect {0, 0, 0, 0};
    std::unique_ptr<Vorlix::Core::ScopedFunctionCall> m_viewMarginGuard;
    QPointer<QGraphicsObject> m_previousKeyItem;
    Envelope const* Timeline::Clip::*m_envelope;
    bool m_started = false;
};
