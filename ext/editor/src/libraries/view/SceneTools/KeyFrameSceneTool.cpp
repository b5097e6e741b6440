#include "SceneTools/KeyFrameSceneTool.h"

#include "EditPlaybackTracker.h"
#include "Editor/Object.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include <corebase/ScopedFunctionCall.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool fuzzyEqual(QRectF const& a, QRectF const& b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y()) && fuzzyEqual(a.width(), b.width())
        && fuzzyEqual(a.height(), b.height());
}

} // namespace

KeyFrameSceneTool::KeyFrameSceneTool(Envelope const* Timeline::Clip::*envelope, QWidget* parent)
    : PubSub::Agent("KeyFrameSceneTool")
    , AbstractSceneTool(parent)
    , m_envelope(envelope)
{ }

KeyFrameSceneTool::~KeyFrameSceneTool()
{
    if (m_started)
        unsubscribeAll(typeid(Envelope).name());
    forgetSelection();
    m_viewMarginGuard.reset();
}

KeyFrameSceneTool::Envelope const* KeyFrameSceneTool::envelopeOf(Timeline::Clip const& clip) const
{
    return clip.*m_envelope;
}

void KeyFrameSceneTool::setEnvelope(Timeline::Clip& copy, std::unique_ptr<Envelope> envelope) const
{
    copy.*m_envelope = envelope.release();
}

void KeyFrameSceneTool::startKeyEditing()
{
    if (m_started)
        return;
    m_started = true;
    subscribeAll(typeid(Envelope).name());
    // The scene is taken only while a key is edited.
    enablePersistentScene(false);
    EditPlaybackTracker* tracker = &playbackTracker();
    connect(tracker, &EditPlaybackTracker::playbackStateChanged, this, &KeyFrameSceneTool::onPlaybackStateChanged);
    connect(tracker, &EditPlaybackTracker::editPositionChanged, this, [this] { reset(); });
    connect(tracker, &EditPlaybackTracker::playbackPositionChanged, this, [this] { updateAvailability(); });
    connect(tracker, &EditPlaybackTracker::playbackPositionChanged, this, [this] { reset(); });
    connect(tracker, &EditPlaybackTracker::playbackStateChanged, this, [this] { updateAvailability(); });
    connect(this, &AbstractSceneTool::sceneReleased, this, [this] { reset(); });
}

Timeline::ClipTiming const* KeyFrameSceneTool::currentTiming() const
{
    Timeline::Clip const* clip = currentClip();
    Timeline::Object const* timeline = editorObject()->timeline;
    if (!clip || !timeline)
        return nullptr;
    auto const found = timeline->clips.find(clip);
    // Without a source length no step can be told: such a clip is treated as none.
    if (found == timeline->clips.end() || found->second.sourceDuration <= 0)
        return nullptr;
    return &found->second;
}

KeyFrameSceneTool::Envelope const* KeyFrameSceneTool::currentEnvelope() const
{
    Timeline::Clip const* clip = currentClip();
    return clip ? envelopeOf(*clip) : nullptr;
}

bool KeyFrameSceneTool::isApplied() const
{
    return currentEnvelope() != nullptr;
}

double KeyFrameSceneTool::position2step(long long position) const
{
    Timeline::ClipTiming const* timing = currentTiming();
    if (!timing)
        return -1;
    return (double(position) - double(timing->timestamp) + double(timing->sourcePosition))
        / double(timing->sourceDuration);
}

long long KeyFrameSceneTool::step2position(double step) const
{
    Timeline::ClipTiming const* timing = currentTiming();
    if (!timing)
        return -1;
    return timing->timestamp + static_cast<long long>(std::trunc(double(timing->sourceDuration) * step + 0.5))
        - timing->sourcePosition;
}

void KeyFrameSceneTool::notify(EditRequest const& request)
{
    Timeline::Clip const* clip = currentClip();
    if (!clip || !currentTiming())
        return;
    Envelope const* envelope = envelopeOf(*clip);
    if (!envelope || envelope != request.object || request.index >= envelope->keyValues.size())
        return;
    std::size_t const index = std::size_t(request.index);
    double const step = envelope->keyValues[index].step;
    // The seek resets the tool; the selection is stored after it, so there is none to drop yet.
    playbackTracker().seekTo(step2position(step));
    m_selectedKey = index;
    m_selectedKeyTime = step;
    editClip(clip);
}

void KeyFrameSceneTool::notify(ClearRequest const& request)
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    Envelope const* envelope = envelopeOf(*clip);
    if (envelope && envelope == request.object)
        clear();
}

bool KeyFrameSceneTool::hasSignificantChanges() const
{
    if (!m_selectedKey)
        return true;
    SceneHelper const* helper = sceneHelper();
    QRectF const rect = helper && helper->scene() ? helper->scene()->sceneRect() : QRectF(0, 0, 0, 0);
    if (!fuzzyEqual(rect, m_storedSceneRect))
        return true;
    if (!hasKeyItems() || !m_lastApplied)
        return true;
    Envelope const* envelope = currentEnvelope();
    if (!envelope || *m_selectedKey >= envelope->keyValues.size())
        return true;
    // Only the matrix: an opacity written from elsewhere needs no new scene.
    return !qFuzzyCompare(
        envelope->keyValues[*m_selectedKey].value.matrix.toQTransform(), m_lastApplied->matrix.toQTransform());
}

void KeyFrameSceneTool::load()
{
    updateAvailability();
    if (!m_selectedKey)
        return;
    Timeline::Clip const* clip = currentClip();
    Envelope const* envelope = clip && currentTiming() ? envelopeOf(*clip) : nullptr;
    if (!envelope || *m_selectedKey >= envelope->keyValues.size()) {
        reset();
        return;
    }
    Key const key = envelope->keyValues[*m_selectedKey];
    // The key list changed under the selection.
    if (m_selectedKeyTime && !fuzzyEqual(key.step, *m_selectedKeyTime)) {
        reset();
        return;
    }
    if (!hasSignificantChanges())
        return;
    buildScene(key);
}

void KeyFrameSceneTool::buildScene(Key const& key)
{
    SceneHelper* helper = sceneHelper();
    if (!helper || !helper->scene())
        return;
    if (!sceneClient()->isInUse())
        sceneClient()->use();
    m_storedSceneRect = helper->scene()->sceneRect();
    auto const lock = lockApply();
    buildKeyScene(key);

    Envelope const* envelope = currentEnvelope();
    if (envelope && m_selectedKey) {
        Envelope::Interval const around = envelope->envelopeIntervalOf(*m_selectedKey);
        if (around.first)
            m_previousKeyItem = createPreviousKeyItem(*around.first);
    }

    // The frame's handles need room around the picture while the key is edited.
    double const padding = helper->viewPadding();
    helper->setViewPadding(0.1);
    m_viewMarginGuard
        = std::make_unique<Vorlix::Core::ScopedFunctionCall>([guarded = QPointer<SceneHelper>(helper), padding] {
              if (guarded)
                  guarded->setViewPadding(padding);
          });
    sceneEditor().scheduleBackground();
}

void KeyFrameSceneTool::apply()
{
    if (!m_selectedKey)
        return;
    Timeline::Clip const* clip = currentClip();
    Envelope const* envelope = clip && currentTiming() ? envelopeOf(*clip) : nullptr;
    if (!envelope || *m_selectedKey >= envelope->keyValues.size() || !canApplyKey())
        return;
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!agent)
        return;
    Key edited = envelope->keyValues[*m_selectedKey];
    edited.value = editedValue(edited.value);
    m_lastApplied = edited.value;
    auto changed = std::make_unique<Envelope>(*envelope);
    changed->replaceKeyValue(*m_selectedKey, edited);
    auto chain = agent->change(clip);
    setEnvelope(*chain, std::move(changed));
}

void KeyFrameSceneTool::reset()
{
    resetScene();
    sceneClient()->finalize();
    if (m_selectedKey) {
        m_selectedKey.reset();
        // No key is edited now: the envelope lines unmark theirs.
        PubSub::Publisher<EditRequest>::publish(EditRequest(nullptr, 0));
    }
    m_selectedKeyTime.reset();
}

void KeyFrameSceneTool::resetScene()
{
    if (!hasAnyKeyItem() && !m_viewMarginGuard && !m_previousKeyItem)
        return;
    if (m_previousKeyItem) {
        if (SceneHelper* helper = sceneHelper())
            helper->deleteItemLater(m_previousKeyItem);
        else
            m_previousKeyItem->deleteLater();
    }
    m_previousKeyItem = nullptr;
    resetKeyScene();
    m_lastApplied.reset();
    m_viewMarginGuard.reset();
}

void KeyFrameSceneTool::forgetSelection()
{
    m_selectedKey.reset();
    m_selectedKeyTime.reset();
    m_lastApplied.reset();
}

void KeyFrameSceneTool::onPlaybackStateChanged()
{
    if (!playbackTracker().playing() || !m_selectedKey || *m_selectedKey < 1)
        return;
    jumpToPreviousKey();
}

void KeyFrameSceneTool::jumpToPreviousKey()
{
    Envelope const* envelope = currentTiming() ? currentEnvelope() : nullptr;
    std::size_t const m = *m_selectedKey;
    if (!envelope || m >= envelope->keyValues.size())
        return;
    Key const& previous = envelope->keyValues[m - 1];
    if (previous.value == envelope->keyValues[m].value)
        return;
    // Playback runs from the previous key into the edited one; the seek ends the editing.
    playbackTracker().seekTo(step2position(previous.step));
}
