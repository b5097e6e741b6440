#include "SceneTools/ZoomControlEditor.h"

#include "ui_ZoomControlPanel.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "CropSceneTool.h"
#include "EditPlaybackTracker.h"
#include "Editor/Object.h"
#include "Effect/Object.h"
#include "FrameItem.h"
#include "Media/File.h"
#include "PixmapItem.h"
#include "PreviewProviders.h"
#include "SceneEditor.h"
#include "SceneHelper.h"
#include "SceneToolGeometry.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Utility/ScopedFlagInvert.h"
#include "VLabel.h"

#include <libVQtUtil/ExclusiveService.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QButtonGroup>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// The picture under the frame keeps these: the crop works on the cropped and turned picture.
constexpr int kCropEffect = 31;
constexpr int kTransposeEffect = 35;

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

Transformation::Object identity()
{
    return Transformation::Object();
}

// The preview's zoomed key: the identity scaled by 2, moved by (0.5, 0.15).
QTransform zoomedPreview()
{
    return QTransform().scale(2, 2) * QTransform::fromTranslate(0.5, 0.15);
}

} // namespace

ZoomControlEditor::ZoomControlEditor(QWidget* parent)
    : PubSub::Agent("ZoomControlEditor")
    , KeyFrameSceneTool(&Timeline::Clip::cropEnvelope, parent)
    , m_panel(std::make_unique<Ui_ZoomControlPanel>())
    , m_cropTool(new CropSceneTool(CropSceneTool::KeepAspect, this))
{
    m_panel->setupUi(this);
    connect(m_panel->addPresetButton, &QPushButton::clicked, this, &ZoomControlEditor::addPreset);
    connect(m_panel->previewButton, &QPushButton::clicked, this, &ZoomControlEditor::previewPreset);

    startKeyEditing();

    // The scene takes the size of the clip's picture with its crop and transposition.
    sceneEditor().setSceneSizeDelegate(clipSizeDelegate({}));
    // The picture item carries the clip's picture; the scene's own background stays clear.
    setPictureItemBackground([this] { return updatePixmap(); }, [this] { return storedSceneRect().size(); });

    connect(m_cropTool, &CropSceneTool::changed, this, &AbstractSceneTool::scheduleApply);
    QTimer::singleShot(0, this, &ZoomControlEditor::createPresets);
}

ZoomControlEditor::~ZoomControlEditor()
{
    forgetSelection();
    delete m_previewProvider;
    m_previewProvider = nullptr;
    resetScene();
    delete m_cropTool;
    m_cropTool = nullptr;
    m_frame = nullptr;
    m_picture = nullptr;
}

void ZoomControlEditor::retranslate()
{
    m_panel->retranslateUi(this);
    for (auto it = m_titleFunctions.cbegin(); it != m_titleFunctions.cend(); ++it)
        it.key()->setOriginalText(it.value()());
}

bool ZoomControlEditor::canAccept(ClipSet const& clips) const
{
    Timeline::Clip const* clip = soleTimelineClip(clips, true);
    return clip && showsPicture(*clip);
}

void ZoomControlEditor::clear()
{
    Timeline::Clip const* clip = currentClip();
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!clip || !agent)
        return;
    auto chain = agent->change(clip);
    chain->cropEnvelope = nullptr;
}

Types::Transform ZoomControlEditor::defaultTransform() const
{
    QSizeF const clipSize = clipSizeDelegate({})(editorObject());
    QSizeF const frameSize = timelineSizeDelegate()(editorObject());
    if (clipSize.height() <= 0 || frameSize.height() <= 0 || clipSize.width() <= 0 || frameSize.width() <= 0)
        return Types::Transform();
    double const a = clipSize.width() / clipSize.height();
    double const b = frameSize.width() / frameSize.height();
    if (fuzzyEqual(a, b))
        return Types::Transform();
    double const v = a / b;
    QTransform const scale = v > 1 ? QTransform().scale(v, 1) : QTransform().scale(1, 1 / v);
    return Types::Transform::fromQTransform(scale);
}

bool ZoomControlEditor::hasKeyItems() const
{
    return m_frame && m_picture;
}

bool ZoomControlEditor::hasAnyKeyItem() const
{
    return m_frame || m_picture;
}

Transformation::Object ZoomControlEditor::editedValue(Transformation::Object const& key) const
{
    Transformation::Object value = key;
    value.matrix = Types::Transform::fromQTransform(m_cropTool->transform());
    return value;
}

void ZoomControlEditor::resetKeyScene()
{
    // The helper owns the items from the crop tool's load on; the tool's reset disposes of them.
    m_cropTool->reset();
    m_frame = nullptr;
    m_picture = nullptr;
}

void ZoomControlEditor::buildKeyScene(Key const& key)
{
    SceneHelper* helper = sceneHelper();
    QRectF const rect = storedSceneRect();
    QPixmap picture;
    if (m_picture) {
        picture = m_picture->pixmap();
    } else {
        picture = QPixmap(std::max(1, int(rect.width())), std::max(1, int(rect.height())));
        picture.fill(Qt::transparent);
    }
    resetScene();

    m_frame = new FrameItem;
    m_picture = new PixmapItem(picture);
    m_frame->setStylingObject(helper->stylingObject());
    m_picture->setStylingObject(helper->stylingObject());
    m_frame->setZValue(m_picture->zValue() + 10);
    m_frame->setRect(m_picture->sceneBoundingRect());
    // Centred as QRect::center() halves: in integers, truncated.
    QRect const pixels = picture.rect();
    QPointF const position(rect.x() + rect.width() / 2 - (pixels.left() + pixels.right()) / 2,
        rect.y() + rect.height() / 2 - (pixels.top() + pixels.bottom()) / 2);
    m_picture->setPos(position);
    m_frame->setPos(position);
    m_picture->setShading(m_frame, PixmapItem::ShadeOutside);
    m_picture->setBoundsVisible(false);

    m_cropTool->load(helper, m_picture, m_frame, key.value.matrix.toQTransform());
    m_frame->setHighlight(true);
    m_frame->update();
}

QGraphicsObject* ZoomControlEditor::createPreviousKeyItem(Key const& previous)
{
    SceneHelper* helper = sceneHelper();
    if (!helper || !m_frame || !m_picture)
        return nullptr;
    auto* item = new FrameItem;
    item->setStylingObject(helper->stylingObject());
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsFocusable, false);
    item->setRect(m_frame->rect());
    item->setPos(m_picture->pos());
    item->setZValue(m_frame->zValue() - 1);
    // Where the crop tool would put the frame for the neighbour's crop, over the same picture.
    QRectF const picture = m_picture->contentRect();
    QRectF const content = item->contentRect();
    if (!content.isEmpty() && !picture.isEmpty()) {
        QTransform const kept = SceneToolGeometry::keptRegionOfCrop(picture, previous.value.matrix.toQTransform());
        SceneToolGeometry::setSceneTransform(
            item, SceneToolGeometry::rectToRect(content, picture) * kept * m_picture->sceneTransform());
    }
    helper->addItem(item);
    return item;
}

bool ZoomControlEditor::updatePixmap()
{
    if (m_updating)
        return false;
    Vorlix::Util::ScopedFlagInvert const updating(m_updating);
    if (!m_picture)
        return false;
    std::unique_ptr<Types::Image> const image = currentClipPicture({uint32_t(kCropEffect), uint32_t(kTransposeEffect)});
    if (!image)
        return false;
    QRectF const rect = storedSceneRect();
    if (sceneClient()->isInUse() && m_picture)
        m_picture->setPixmap(
            image->scaled(QSize(int(rect.width()), int(rect.height())), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

void ZoomControlEditor::addPresetButton(QString const& name, EndKeyFunction endKey, TitleFunction title,
    std::function<void(Transformation::Object&, Transformation::Object&)> preview)
{
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setProperty("preset", name);
    button->setProperty("styleHint", QStringLiteral("preset"));

    auto* label = new VLabel(this);
    label->setOriginalText(title());
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setClickable(true);
    label->setProperty("styleHint", QStringLiteral("preset"));
    connect(label, &VLabel::clicked, button, &QAbstractButton::click);
    label->setBuddy(button);

    QGridLayout* layout = m_panel->presetsLayout;
    int const column = layout->columnCount();
    // An empty grid still reports one column.
    int const c = layout->count() == 0 ? 0 : column;
    layout->addWidget(button, 0, c);
    layout->addWidget(label, 1, c);

    m_presetGroup->addButton(button);
    m_endKeyFunctions.insert(button, std::move(endKey));
    m_titleFunctions.insert(label, std::move(title));

    auto animation = std::make_shared<Envelope>();
    animation->defaultValue = identity();
    Transformation::Object start = identity();
    Transformation::Object end = identity();
    preview(start, end);
    animation->addKeyValue(Key(0.0, start));
    animation->addKeyValue(Key(1.0, end));
    m_previewAnimations.insert(button, std::move(animation));
    // Made inside the switched-off panel: Qt's first reader of the button is a bare widget's.
    Vorlix::Util::RenewAccessibleInterfaces(this);
}

void ZoomControlEditor::createPresets()
{
    if (m_presetGroup)
        return;
    m_presetGroup = new QButtonGroup(this);
    m_presetGroup->setExclusive(true);

    auto const zoomed
        = [](Transformation::Object& value) { value.matrix = Types::Transform::fromQTransform(zoomedPreview()); };
    addPresetButton(
        QStringLiteral("zoom_in"),
        [](Transformation::Object& value, Transformation::Object const&) {
            value.matrix = Types::Transform::fromQTransform(value.matrix.toQTransform().scale(2, 2));
        },
        [] { return tr("Zoom In"); }, [zoomed](Transformation::Object&, Transformation::Object& end) { zoomed(end); });
    addPresetButton(
        QStringLiteral("zoom_out"),
        [](Transformation::Object& value, Transformation::Object const& defaultValue) {
            value.matrix = defaultValue.matrix;
        },
        [] { return tr("Zoom Out"); },
        [zoomed](Transformation::Object& start, Transformation::Object&) { zoomed(start); });
    addPresetButton(
        QStringLiteral("pan"), [](Transformation::Object&, Transformation::Object const&) {}, [] { return tr("Pan"); },
        [zoomed](Transformation::Object& start, Transformation::Object& end) {
            zoomed(start);
            end.matrix = Types::Transform::fromQTransform(zoomedPreview() * QTransform::fromTranslate(-0.5, 0));
        });

    if (!m_presetGroup->buttons().isEmpty())
        m_presetGroup->buttons().first()->setChecked(true);

    delete m_previewProvider;
    // Its sample opens when the tool shows: the tool waits hidden from the start.
    m_previewProvider = new PanZoomPreviewProvider(this, SampleOpening::Later);
    if (isVisible())
        m_previewProvider->openSamples();
}

void ZoomControlEditor::showEvent(QShowEvent* event)
{
    KeyFrameSceneTool::showEvent(event);
    if (m_previewProvider)
        m_previewProvider->openSamples();
}

ZoomControlEditor::Envelope const* ZoomControlEditor::previewAnimation(QAbstractButton* button) const
{
    auto const found = m_previewAnimations.constFind(button);
    return found == m_previewAnimations.cend() ? nullptr : found.value().get();
}

void ZoomControlEditor::previewPreset()
{
    if (!m_presetGroup || !m_previewProvider)
        return;
    m_previewProvider->openSamples();
    QAbstractButton* button = m_presetGroup->checkedButton();
    if (Envelope const* animation = previewAnimation(button))
        m_previewProvider->setTarget(animation);
}

std::optional<std::pair<double, double>> ZoomControlEditor::presetSpan(long long p, Envelope const* envelope) const
{
    Timeline::ClipTiming const* timing = currentTiming();
    if (!timing)
        return std::nullopt;
    long long const end = std::min(timing->timestamp + timing->duration, p + 2000);
    if (end - p < Timeline::Clip::MIN_DURATION)
        return std::nullopt;
    double const minimum = double(Timeline::Clip::MIN_DURATION) / double(timing->sourceDuration);
    double const t = position2step(p);
    double e = position2step(end);
    if (envelope) {
        Envelope::Interval const around = envelope->intervalOf(t);
        if (around.second)
            e = std::min(around.second->step - minimum, e);
    }
    // A movement that would end less than a least duration after its start (or before it, close to
    // the next key) is refused; the rounding of the steps must not refuse an exact least duration.
    if ((e - t) * double(timing->sourceDuration) < double(Timeline::Clip::MIN_DURATION) - 1e-6)
        return std::nullopt;
    return std::pair(t, e);
}

void ZoomControlEditor::addPreset()
{
    if (m_previewProvider && m_previewProvider->inUse)
        m_previewProvider->deactivate();
    Timeline::Clip const* clip = currentClip();
    if (!clip || !currentTiming() || !m_presetGroup)
        return;
    QAbstractButton* button = m_presetGroup->checkedButton();
    if (!button || !m_endKeyFunctions.contains(button))
        return;
    EndKeyFunction const endKey = m_endKeyFunctions.value(button);
    Message::View<Timeline::Clip>* agent = clipAgent();
    if (!agent)
        return;

    long long const p = playbackTracker().currentPosition();
    auto envelope = std::make_unique<Envelope>();
    if (clip->cropEnvelope) {
        *envelope = *clip->cropEnvelope;
    } else {
        Transformation::Object defaultValue;
        defaultValue.matrix = defaultTransform();
        defaultValue.opacity = 100;
        envelope->defaultValue = defaultValue;
    }
    std::optional<std::pair<double, double>> const span = presetSpan(p, envelope.get());
    if (!span)
        return;
    auto const [t, e] = *span;
    Envelope::Interval const around = envelope->intervalOf(t);
    Transformation::Object const start = around.first ? around.first->value : envelope->defaultValue;
    Transformation::Object end = start;
    endKey(end, envelope->defaultValue);
    envelope->addKeyValue(Key(t, start));
    envelope->addKeyValue(Key(e, end));
    std::size_t const endIndex = envelope->indexIntervalOf(e).first.value_or(0);

    Envelope const* stored = envelope.get();
    {
        auto chain = agent->change(clip);
        chain->cropEnvelope = envelope.release();
    }
    // The clip keeps the envelope it was given; the request selects the new end key on it.
    Timeline::Clip const* edited = currentClip();
    if (edited && edited->cropEnvelope == stored)
        PubSub::Publisher<EditRequest>::publish(EditRequest(stored, endIndex));
    if (Timeline::Object const* timeline = editorObject()->timeline) {
        PubSub::Publisher<Timeline::PanZoomPresetSelectedNotification>::publish(
            Timeline::PanZoomPresetSelectedNotification(timeline, button->property("preset").toString()));
    }
}

void ZoomControlEditor::updatePresetAvailability()
{
    Timeline::Clip const* clip = currentClip();
    if (!clip)
        return;
    QPushButton* button = m_panel->addPresetButton;
    auto const enable = [button](bool on) { button->setEnabled(on); };
    Timeline::ClipTiming const* timing = currentTiming();
    if (!timing) {
        // No source length: no step can be told, so nothing can be added.
        enable(false);
        return;
    }
    if (playbackTracker().playing() && !(m_previewProvider && m_previewProvider->inUse)) {
        enable(false);
        return;
    }
    Timeline::Object const* timeline = editorObject()->timeline;
    if (!timeline || !timeline->composition || !timeline->composition->marker) {
        enable(false);
        return;
    }
    long long const p = timeline->composition->marker->position;
    long long const minimum = Timeline::Clip::MIN_DURATION;
    if (p < timing->timestamp - minimum || p > timing->timestamp + timing->duration - minimum) {
        enable(false);
        return;
    }
    Envelope const* envelope = clip->cropEnvelope;
    if (!presetSpan(p, envelope)) {
        enable(false);
        return;
    }
    if (!envelope) {
        enable(true);
        return;
    }
    double const t = position2step(p);
    double const x = double(minimum) / double(timing->sourceDuration);
    Envelope::Interval const around = envelope->intervalOf(t);
    if (!around.first)
        enable(!around.second || around.second->step - t > x);
    else if (around.second)
        // Only where nothing moves: between two keys of equal value.
        enable(around.first->value == around.second->value);
    else
        enable(t - around.first->step > x);
}
