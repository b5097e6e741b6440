#include "SceneTools/AnimationControlEditor.h"

#include "ui_AnimationControlPanel.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "EditPlaybackTracker.h"
#include "Editor/Object.h"
#include "Effect/Cutaway.h"
#include "Effect/Object.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Tools/TakenEffects.h"
#include "TrackTypes/TrackType.h"
#include "Types/Image.h"
#include "Utility/ScopedFlagInvert.h"

#include <gfxbase/Transform.h>
#include <libVQtUtil/ExclusiveService.h>

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// The picture-in-picture, side-by-side and cutaway effects take the same place in a clip.
constexpr uint32_t kPlacementUniqueId = Effect::PictureInPicture::UNIQUE_ID;
// Longest still span "Add animation" creates, ms.
constexpr long long kPresetSpan = 1000;

} // namespace

AnimationControlEditor::AnimationControlEditor(QWidget* parent)
    : PubSub::Agent("AnimationControlEditor")
    , KeyFrameSceneTool(&Timeline::Clip::moveEnvelope, parent)
    , m_panel(std::make_unique<Ui_AnimationControlPanel>())
    , m_pipTool(new PipSceneTool(PipSceneTool::Rotating, this))
{
    m_panel->setupUi(this);
    m_panel->editPage->hide();
    connect(m_panel->addPresetButton, &QPushButton::clicked, this, &AnimationControlEditor::addPreset);
    connect(m_panel->addPointButton, &QPushButton::clicked, this, &AnimationControlEditor::addPoint);

    startKeyEditing();

    // Another tool taking the scene puts this one away.
    connect(sceneClient(), &ExclusiveClient::otherClientAppeared, this, &AbstractSceneTool::done);

    sceneEditor().setSceneSizeDelegate(timelineSizeDelegate());
    sceneEditor().enableBackgroundPreview(false);
    // Behind the moved picture: the rest of the frame without the clip.
    sceneEditor().setBackgroundDelegate(
        [this](Timeline::Clip const* clip, long long time) -> std::unique_ptr<Types::Image const> {
            if (!clip || !clip->timeline || !updatePixmap())
                return nullptr;
            return requestSnapshot(static_cast<Media::Video const*>(clip->timeline), time,
                Composition::CompositionSnapshotRequest::Overlays, {clip->range});
        });

    connect(m_pipTool, &PipSceneTool::changed, this, &AbstractSceneTool::scheduleApply);
    connect(m_pipTool, &PipSceneTool::angleChanged, this, [this] {
        Vorlix::Util::ScopedFlagInvert const syncing(m_angleSync);
        double angle = m_pipTool->angle();
        if (angle > 180)
            angle -= 360;
        m_panel->angleSpinBox->setValue(angle);
    });
    connect(m_panel->angleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double degrees) {
        if (m_angleSync)
            return;
        m_pipTool->setAngle(degrees);
        // The scene tool reports only turns made with its handle: a typed angle is written from here.
        scheduleApply();
    });
    // Dragging previews the opacity; the key is written when the slider is let go.
    connect(m_panel->opacitySlider, &QSlider::valueChanged, this, [this](int percent) {
        if (m_picture)
            m_picture->setPixmapOpacity(percent);
        // A step by key or by a click beside the handle is not followed by a release: it is written now.
        if (!m_panel->opacitySlider->isSliderDown())
            scheduleApply();
    });
    connect(m_panel->opacitySlider, &QSlider::sliderReleased, this, &AbstractSceneTool::scheduleApply);
    connect(m_panel->opacitySpinBox, &QSpinBox::editingFinished, this, &AbstractSceneTool::scheduleApply);
}

AnimationControlEditor::~AnimationControlEditor()
{
    forgetSelection();
    delete m_pipTool;
    m_pipTool = nullptr;
    m_picture = nullptr;
}

void AnimationControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
}

bool AnimationControlEditor::canAccept(ClipSet const& clips) const
{
    Timeline::Clip const* clip = soleTimelineClip(clips, true);
    // An overlay clip moves whatever it shows.
    return clip && (clip->type == Timeline::Clip::OverlayClip || showsPicture(*clip));
}

bool AnimationControlEditor::canAddPoint() const
{
    Timeline::Clip const* clip = currentClip();
    Timeline::ClipTiming const* timing = currentTiming();
    if (!clip || !timing || !clip->moveEnvelope || clip->moveEnvelope->keyValues.empty())
        return false;
    long long const p = playbackTracker().currentPosition();
    if (p < timing->timestamp || p >= timing->timestamp + timing->duration)
        return false;
    double const h = position2step(p);
    double const x = double(Timeline::Clip::MIN_DURATION) / double(timing->sourceDuration);
    Envelope::Interval const around = clip->moveEnvelope->intervalOf(h);
    // No key within 10 ms of the position.
    return (!around.first || h - around.first->step > x) && (!around.second || around.second->step - h > x);
}

bool AnimationControlEditor::canAddPreset() const
{
    Timeline::Clip const* clip = currentClip();
    Timeline::ClipTiming const* timing = currentTiming();
    if (!clip || !timing || (clip->moveEnvelope && !clip->moveEnvelope->keyValues.empty()))
        return false;
    long long const p = playbackTracker().currentPosition();
    if (p < timing->timestamp || p >= timing->timestamp + timing->duration)
        return false;
    // At least 10 ms of the clip left, or the two keys would not be in order.
    double const x = double(Timeline::Clip::MIN_DURATION) / double(timing->sourceDuration);
    return position2step(timing->timestamp + timing->duration) - position2step(p) >= x;
}

void AnimationControlEditor::updateView()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    bool const hasKeys = clip->moveEnvelope && !clip->moveEnvelope->keyValues.empty();
    m_panel->addPage->setVisible(!hasKeys);
    m_panel->editPage->setVisible(hasKeys);
    m_panel->addPointButton->setEnabled(canAddPoint());
    m_panel->addPresetButton->setEnabled(canAddPreset());
    m_panel->editFrame->setEnabled(selectedKey().has_value());
}

void AnimationControlEditor::reset()
{
    KeyFrameSceneTool::reset();
    updateView();
}

void AnimationControlEditor::addPoint()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!clip || !agent || !canAddPoint())
        return;
    long long const p = playbackTracker().currentPosition();
    auto envelope = clip->moveEnvelope ? std::make_unique<Envelope>(*clip->moveEnvelope) : std::make_unique<Envelope>();
    double const x = position2step(p);
    // The new key holds the animation's value there, so the movement stays as it was.
    envelope->addKeyValue(Key(x, envelope->valueAt(x)));
    std::optional<std::size_t> const index = envelope->indexIntervalOf(x).first;
    {
        auto chain = agent->change(clip);
        setEnvelope(*chain, std::move(envelope));
    }
    if (clip->moveEnvelope && index)
        PubSub::Publisher<EditRequest>::publish(EditRequest(clip->moveEnvelope, *index));
}

void AnimationControlEditor::addPreset()
{
    Timeline::Clip const* clip = currentClip();
    Timeline::ClipTiming const* timing = currentTiming();
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!clip || !timing || !agent || !canAddPreset())
        return;
    long long const p = playbackTracker().currentPosition();
    long long const span = std::min(timing->timestamp + timing->duration - p, kPresetSpan);
    double const t0 = position2step(p);
    double const t1 = position2step(p + span);

    // The animation starts where the clip's static placement puts the picture.
    Transformation::Object start;
    std::vector<Effect::Object const*> removed;
    std::vector<Effect::Object*> added;
    auto const placement = std::find_if(clip->effects.begin(), clip->effects.end(),
        [](Effect::Object const* effect) { return effect && effect->uniqueId == kPlacementUniqueId; });
    if (placement != clip->effects.end()) {
        if (auto const* pip = dynamic_cast<Effect::PictureInPicture const*>(*placement);
            pip && pip->id == Effect::PictureInPicture::TYPE_ID) {
            start.matrix = pip->transform;
            removed.push_back(pip);
            added.push_back(new Effect::Cutaway);
        } else if ((*placement)->id == Effect::SideBySide::TYPE_ID) {
            removed.push_back(*placement);
            added.push_back(new Effect::Cutaway);
        }
    }
    auto const opacity = std::find_if(clip->effects.begin(), clip->effects.end(),
        [](Effect::Object const* effect) { return effect && effect->id == Effect::Opacity::TYPE_ID; });
    if (opacity != clip->effects.end()) {
        if (auto const* fade = dynamic_cast<Effect::Opacity const*>(*opacity))
            start.opacity = int(std::floor(fade->opacity * 100 + 0.5));
        removed.push_back(*opacity);
    }

    auto envelope = std::make_unique<Envelope>();
    envelope->addKeyValue(Key(t0, start));
    envelope->addKeyValue(Key(t1, start));
    std::optional<std::size_t> const index = envelope->indexIntervalOf(t1).first;
    {
        auto chain = agent->change(clip);
        setEnvelope(*chain, std::move(envelope));
        for (Effect::Object const* effect : removed)
            chain->removeEffect(effect);
        for (Effect::Object* effect : added)
            chain->effects.push_back(effect);
    }
    deleteTakenEffects(clip, removed);
    if (clip->moveEnvelope && index)
        PubSub::Publisher<EditRequest>::publish(EditRequest(clip->moveEnvelope, *index));
}

void AnimationControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* agent = clipAgent();
    Timeline::Object const* timeline = editorObject()->timeline;
    if (!clip || !clip->moveEnvelope || !agent || !timeline)
        return;
    std::vector<Effect::Object*> added;
    auto const found = timeline->clips.find(clip);
    if (clip->type == Timeline::Clip::VideoClip && found != timeline->clips.end()
        && found->second.track == TrackTypes::OverlayVideo) {
        // The first key stays as the clip's static placement over the main video.
        Transformation::Object first;
        if (!clip->moveEnvelope->keyValues.empty())
            first = clip->moveEnvelope->keyValues.front().value;
        auto* pip = new Effect::PictureInPicture;
        pip->transform = first.matrix;
        added.push_back(pip);
        double const fraction = first.opacity / 100.0;
        if (!fuzzyEqual(fraction, 1.0))
            added.push_back(new Effect::Opacity(fraction));
    }
    auto chain = agent->change(clip);
    chain->moveEnvelope = nullptr;
    for (Effect::Object* effect : added)
        chain->effects.push_back(effect);
}

void AnimationControlEditor::buildKeyScene(Key const& key)
{
    SceneHelper* helper = sceneHelper();
    QRectF const rect = storedSceneRect();
    QPixmap picture;
    if (m_picture) {
        picture = m_picture->pixmap();
    } else {
        picture = QPixmap(int(rect.width()), int(rect.height()));
        picture.fill(Qt::transparent);
    }
    auto const* previous = qobject_cast<PixmapItem const*>(previousKeyItem());
    m_previousPicture = previous ? previous->pixmap() : picture;

    resetScene();

    m_picture = new PixmapItem(picture);
    m_picture->setStylingObject(helper->stylingObject());
    m_picture->setPos(0, 0);
    m_picture->setPixmapOpacity(key.value.opacity);
    m_picture->setHighlight(true);
    m_picture->update();
    m_pipTool->load(helper, m_picture, key.value.matrix.toQTransform());
    m_panel->opacitySlider->setValue(key.value.opacity);
}

QGraphicsObject* AnimationControlEditor::createPreviousKeyItem(Key const& previous)
{
    SceneHelper* helper = sceneHelper();
    if (!helper || !m_picture)
        return nullptr;
    auto* item = new PixmapItem(m_previousPicture);
    helper->addItem(item);
    item->setStylingObject(helper->stylingObject());
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsFocusable, false);
    item->setPos(0, 0);
    item->setZValue(m_picture->zValue() - 1);
    item->setPixmapOpacity(previous.value.opacity / 2);
    item->setTransform(Vorlix::Gfx::FromUniform(storedSceneRect(), previous.value.matrix.toQTransform()));
    return item;
}

bool AnimationControlEditor::hasKeyItems() const
{
    return m_picture;
}

bool AnimationControlEditor::hasAnyKeyItem() const
{
    return m_picture;
}

Transformation::Object AnimationControlEditor::editedValue(Transformation::Object const& key) const
{
    Transformation::Object value = key;
    value.matrix = Types::Transform::fromQTransform(m_pipTool->transform());
    value.opacity = m_panel->opacitySlider->value();
    return value;
}

void AnimationControlEditor::resetKeyScene()
{
    if (!m_picture)
        return;
    // The scene tool hands the picture item to the helper, which deletes it.
    m_pipTool->reset();
    m_picture = nullptr;
}

QPixmap AnimationControlEditor::snapshotAt(long long time)
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return {};
    std::unique_ptr<Types::Image> const image
        = requestSnapshot(clip->range, time, true, {}, {}, Composition::RangeSnapshotRequest::Crop);
    if (!image || image->isNull() || !sceneClient()->isInUse())
        return {};
    QRectF const rect = storedSceneRect();
    return image->scaled(QSize(int(rect.width()), int(rect.height())), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool AnimationControlEditor::updatePixmap()
{
    Timeline::Clip const* clip = currentClip();
    if (!sceneClient()->isInUse() || !clip || !m_picture)
        return false;
    QPixmap const picture = snapshotAt(SceneEditor::clipEditTime(clip));
    if (picture.isNull())
        return false;
    m_picture->setPixmap(picture);
    auto* previous = qobject_cast<PixmapItem*>(previousKeyItem());
    if (!previous)
        return true;
    if (!clip->moveEnvelope)
        return false;
    // The faint picture stands where the neighbouring key puts the clip: it shows the clip at that key.
    if (!selectedKey())
        return true;
    Envelope::Interval const around = clip->moveEnvelope->envelopeIntervalOf(*selectedKey());
    if (!around.first)
        return true;
    Timeline::ClipTiming const* timing = currentTiming();
    if (!timing)
        return false;
    QPixmap const before = snapshotAt(step2position(around.first->step) - timing->timestamp);
    if (before.isNull())
        return false;
    previous->setPixmap(before);
    return true;
}
