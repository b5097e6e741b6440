#include "Timeline/ClipItemKinds.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ItemSupport.h"
#include "Timeline/TapeItem.h"

#include "StickyLinksSynchronizer.h"
#include "TextAlgorithms.h"

#include "Animation/Item.h"
#include "Envelope/Envelope.h"
#include "Media/File.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Stabilization/Object.h"
#include "StaticPreview/ImageObject.h"
#include "StaticPreview/WaveformObject.h"
#include "Timeline/Clip.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The track a clip lies on in its own timeline; 0 when it is in none.
TrackTypes::TrackType modelTrack(Timeline::Clip const* clip)
{
    if (!clip || !clip->timeline)
        return TrackTypes::NoTrack;
    auto const found = clip->timeline->clips.find(clip);
    return found == clip->timeline->clips.end() ? TrackTypes::NoTrack : found->second.track;
}

Timeline::Clip const* masterOf(Timeline::Clip const* clip)
{
    if (!clip || !clip->timeline)
        return nullptr;
    auto const found = clip->timeline->links.find(clip);
    return found == clip->timeline->links.end() ? nullptr : found->second.master;
}

} // namespace

// --- video -------------------------------------------------------------------------------------

TimelineScene::VideoClipItem::VideoClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip)
    : ClipItem(synchronizer, clip)
    , StickyFreeLine(nullptr)
    , m_stabilization(new IndicationItem(this))
    , m_adjustments(new AdjustmentsIndicator(clip, this))
{
    m_stabilization->hide();
    setStickyArea(this);
}

TimelineScene::VideoClipItem::~VideoClipItem()
{
    delete m_transition;
}

void TimelineScene::VideoClipItem::forgetTransition(TransitionItem const* marker)
{
    if (marker == m_transition)
        m_transition = nullptr;
}

bool TimelineScene::VideoClipItem::overlayTrack() const
{
    return storedTiming().track == TrackTypes::OverlayVideo;
}

QColor TimelineScene::VideoClipItem::outlineColor() const
{
    return overlayTrack() ? timelineStyle().pipPreviewOutline() : timelineStyle().videoPreviewOutline();
}

QColor TimelineScene::VideoClipItem::mutedOutlineColor() const
{
    return overlayTrack() ? timelineStyle().pipPreviewMutedOutline() : timelineStyle().videoPreviewMutedOutline();
}

void TimelineScene::VideoClipItem::alignStickyArea()
{
    QPointF const at = scenePos();
    m_slotDrop = marginArea().height() + timelineStyle().nativeAudioVertOffset();
    QPointF const origin(at.x(), at.y() + m_slotDrop);
    if (StickyArea::fuzzyEqual(origin, this->origin()))
        return;
    TimelineScene* owner = timelineScene();
    if (owner && !owner->followingModel())
        owner->restoreMoveNotifications();
    setOrigin(origin);
}

StickyArea::StickyPoint TimelineScene::VideoClipItem::findStickyPoint(QPointF const&, QGraphicsItem*)
{
    // Whatever is dropped on a video clip lands right under it.
    return {this, origin(), 0, -1};
}

Timeline::Clip const* TimelineScene::VideoClipItem::acceptingClip(QGraphicsItem const* item)
{
    auto const* clipItem = ClipItem::of(item);
    if (!clipItem || !clipItem->clip() || modelTrack(clipItem->clip()) != TrackTypes::VideoAudio)
        return nullptr;
    return masterOf(clipItem->clip());
}

bool TimelineScene::VideoClipItem::isAcceptable(QList<QGraphicsItem*> const& items) const
{
    if (items.size() != 1)
        return false;
    auto const* item = ClipItem::of(items.first());
    if (!item || !item->clip() || !clip())
        return false;
    // Only its own sound.
    return modelTrack(item->clip()) == TrackTypes::VideoAudio && masterOf(item->clip()) == clip();
}

QPixmap TimelineScene::VideoClipItem::leftResizeHandler() const
{
    return overlayTrack() ? timelineStyle().leftResizeHandlePip() : timelineStyle().leftResizeHandle();
}

QPixmap TimelineScene::VideoClipItem::rightResizeHandler() const
{
    return overlayTrack() ? timelineStyle().rightResizeHandlePip() : timelineStyle().rightResizeHandle();
}

void TimelineScene::VideoClipItem::updateContent()
{
    TimelineStyle const& look = timelineStyle();
    Timeline::Clip const* model = clip();
    if (model) {
        if (model->broken) {
            setContentPixmap(look.videoBrokenPreview(), look.iconScaleFactor());
        } else if (model->preview) {
            QPixmap thumbnail;
            if (model->preview->type == StaticPreview::Object::Image) {
                auto const* picture = dynamic_cast<StaticPreview::ImageObject const*>(model->preview);
                if (picture && picture->image)
                    thumbnail = *picture->image;
            }
            bool reversed = false;
            if (model->timeline) {
                auto const entry = model->timeline->clips.find(model);
                reversed = entry != model->timeline->clips.end() && entry->second.reversed;
            }
            if (reversed && !thumbnail.isNull()) {
                QPixmap const icon = look.reverseIcon();
                double const scale = look.iconScaleFactor();
                int const w = int(std::lround(icon.width() * scale));
                int const h = int(std::lround(icon.height() * scale));
                QPainter painter(&thumbnail);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                int const x = int((thumbnail.width() - icon.width() * scale) * 0.5);
                int const y = int((thumbnail.height() - icon.height() * scale) * 0.5);
                painter.drawPixmap(QRect(x, y, w, h), icon);
            }
            setContentPixmap(thumbnail, 1.0f);
        }
    }
    ClipItem::updateContent();
    m_adjustments->updateState();
    Stabilization::Object const* stabilization = model ? model->stabilization : nullptr;
    bool const haveFile = model && model->file && model->file->path;
    bool const lost = stabilization && haveFile
        && (!stabilization->pathStabilized || !stabilization->pathOriginal || stabilization->pathOriginal->isEmpty()
            || *stabilization->pathStabilized != *model->file->path);
    m_stabilization->setVisible(lost);
    if (lost) {
        m_stabilization->setPixmap(look.lostStabFileIndicatorPixmap());
        m_stabilization->setIconScale(look.iconScaleFactor());
        m_stabilization->setToolTip(QCoreApplication::translate("TimelineScene::VideoClipItem",
            "Stabilized copy missing. Apply stabilization again to remove camera shake."));
    }
    updateScale();
    noteFollowsScale();
    // The view never scales vertically: the area under the clip stays where it is on a zoom step.
    alignStickyArea();
}

bool TimelineScene::VideoClipItem::followsScale() const
{
    Timeline::Clip const* model = clip();
    bool const marked = model && model->transition && storedTiming().transitionHalf != 0;
    return marked || (m_transition && m_transition->isVisible()) || m_adjustments->isVisible()
        || m_stabilization->isVisible();
}

void TimelineScene::VideoClipItem::updateScale()
{
    // Most clips have nothing that follows the zoom.
    if (!followsScale())
        return;
    Timeline::Clip const* model = clip();
    TimelineStyle const& look = timelineStyle();
    Timeline::ClipTiming const shown = timing();
    QRectF const painted = paintedRect();
    if (model && model->transition && shown.transitionHalf != 0) {
        if (!m_transition) {
            m_transition = new TransitionItem(look.transitionIcon(), this);
            if (QGraphicsScene* owner = scene())
                owner->addItem(m_transition);
        }
        m_transition->setPos(scenePos());
        m_transition->setZValue(zValue() + 11);
        m_transition->setVisible(true);
        m_transition->setToolTip(QString(Translator::translate(model->transition->description)));
        double const half = double(shown.transitionHalf);
        m_transition->setRect(QRectF(painted.right() - half, painted.center().y() - 23, 2 * half, 46));
    } else if (m_transition) {
        m_transition->setVisible(false);
    }

    // Hidden badges are laid out when they show: a moved item costs the scene's index an update.
    QSizeF const units(itemWidthOf(1), itemHeightOf(1));
    QPointF const corner(painted.left() + itemWidthOf(look.leftContentIndent() + 0.5),
        painted.top() + itemHeightOf(look.topContentIndent() + 1));
    double below = 0;
    if (m_adjustments->isVisible()) {
        m_adjustments->setPixelUnits(units);
        m_adjustments->setPos(corner);
        m_adjustments->setMaxWidth(int(imageContentRect().width()));
        below = m_adjustments->pixelSize().height() + 1;
    }
    if (m_stabilization->isVisible()) {
        m_stabilization->setPixelUnits(units);
        m_stabilization->maxWidth = int(imageContentRect().width());
        // Below the adjustments badge, or where it would be.
        m_stabilization->setPos(corner.x(), corner.y() + itemHeightOf(below));
    }
}

int TimelineScene::VideoClipItem::cropEnvelopeMargin() const
{
    return storedTiming().track == TrackTypes::MainVideo ? timelineStyle().primaryVideoEnvelopeMargin()
                                                         : timelineStyle().envelopeMargin();
}

int TimelineScene::VideoClipItem::moveEnvelopeMargin() const
{
    return cropEnvelopeMargin();
}

QPixmap TimelineScene::VideoClipItem::envelopeHandlePixmap() const
{
    return overlayTrack() ? timelineStyle().envelopeHandlePip() : timelineStyle().envelopeHandleVideo();
}

QPixmap TimelineScene::VideoClipItem::envelopeActiveHandlePixmap() const
{
    return timelineStyle().envelopeHandleActive();
}

QPixmap TimelineScene::VideoClipItem::envelopeArrowPixmap() const
{
    TimelineStyle const& look = timelineStyle();
    if (isMuted())
        return overlayTrack() ? look.envelopeArrowPipMuted() : look.envelopeArrowVideoMuted();
    return overlayTrack() ? look.envelopeArrowPip() : look.envelopeArrowVideo();
}

QPixmap TimelineScene::VideoClipItem::envelopeActiveArrowPixmap() const
{
    return timelineStyle().envelopeArrowActive();
}

QColor TimelineScene::VideoClipItem::envelopeColor() const
{
    TimelineStyle const& look = timelineStyle();
    if (isMuted())
        return overlayTrack() ? look.envelopeColorPipMuted() : look.envelopeColorVideoMuted();
    return overlayTrack() ? look.envelopeColorPip() : look.envelopeColorVideo();
}

QColor TimelineScene::VideoClipItem::envelopeActiveColor() const
{
    return timelineStyle().envelopeColorActive();
}

QColor TimelineScene::VideoClipItem::linkColor() const
{
    return timelineStyle().pipLinkColor();
}

QColor TimelineScene::VideoClipItem::normalBgColor() const
{
    return overlayTrack() ? timelineStyle().pipClipNormalBg() : timelineStyle().videoClipNormalBg();
}

QColor TimelineScene::VideoClipItem::hoverBgColor() const
{
    return overlayTrack() ? timelineStyle().pipClipHoverBg() : timelineStyle().videoClipHoverBg();
}

QColor TimelineScene::VideoClipItem::pressedBgColor() const
{
    return overlayTrack() ? timelineStyle().pipClipPressedBg() : timelineStyle().videoClipPressedBg();
}

QColor TimelineScene::VideoClipItem::selectedBgColor() const
{
    return overlayTrack() ? timelineStyle().pipClipSelectedBg() : timelineStyle().videoClipSelectedBg();
}

QColor TimelineScene::VideoClipItem::mutedBgColor() const
{
    return overlayTrack() ? timelineStyle().pipClipMutedBg() : timelineStyle().videoClipMutedBg();
}

QColor TimelineScene::VideoClipItem::fontColor() const
{
    return isMuted() ? timelineStyle().videoClipMutedFontColor() : timelineStyle().fontColor();
}

int TimelineScene::VideoClipItem::height() const
{
    return overlayTrack() ? 48 : 74;
}

void TimelineScene::VideoClipItem::drawBackground(
    QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    ClipItem::drawBackground(painter, option, widget);
}

void TimelineScene::VideoClipItem::drawImageContent(
    QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    ClipItem::drawImageContent(painter, option, widget);
    QRectF const r = imageContentRect();
    // No picture, no frame (a pen is never narrower than nothing): most clips of a ripple's repaint have none.
    if (r.width() <= 0)
        return;
    QPen pen = painter->pen();
    pen.setColor(isMuted() ? mutedOutlineColor() : outlineColor());
    QRectF const frame(r.x(), r.y(), r.width() - pen.widthF() / 2, r.height() - pen.widthF() / 2);
    if (frame.width() <= 0)
        return;
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->restore();
}

QVariant TimelineScene::VideoClipItem::itemChange(GraphicsItemChange change, QVariant const& value)
{
    switch (change) {
    case ItemZValueHasChanged: {
        double const z = value.toDouble();
        for (QGraphicsItem* held : itemList())
            held->setZValue(z);
        if (m_transition)
            m_transition->setZValue(z + 11);
        break;
    }
    case ItemOpacityHasChanged:
        for (QGraphicsItem* held : itemList())
            held->setOpacity(value.toDouble());
        break;
    case ItemSceneChange:
        if (m_transition && m_transition->scene())
            m_transition->scene()->removeItem(m_transition);
        break;
    case ItemSceneHasChanged:
        if (m_transition && scene())
            scene()->addItem(m_transition);
        break;
    default:
        break;
    }
    return ClipItem::itemChange(change, value);
}

void TimelineScene::VideoClipItem::placeItem(QGraphicsItem* item, QPointF const& at)
{
    MultiTape::placeCarried(sceneKept(), item, at);
}

void TimelineScene::VideoClipItem::shiftItem(QGraphicsItem* item, QPointF const& to)
{
    MultiTape::placeCarried(sceneKept(), item, to);
}

void TimelineScene::VideoClipItem::scenePositionChanged(QPointF const& at)
{
    // A ripple moves every clip after a trim: only the place changed, the area keeps its drop under the clip.
    QPointF const origin(at.x(), at.y() + m_slotDrop);
    if (!StickyArea::fuzzyEqual(origin, this->origin())) {
        TimelineScene* owner = sceneKept();
        // Outside a followed change the sound carried along must hear of its move; the main line's clips that a
        // trim keeps quiet are told by its layout.
        if (owner && !owner->followingModel())
            owner->restoreMoveNotifications(false);
        // The clip's own move, told below, shows the link of the sound it carries.
        std::optional<StickyLinksSynchronizer::MasterMove> carried;
        if (synchronizer() && !(owner && owner->followingModel()))
            carried.emplace(synchronizer(), this);
        setOrigin(origin);
    }
    if (m_transition)
        m_transition->setPos(at);
    ClipItem::scenePositionChanged(at);
}

// --- audio -------------------------------------------------------------------------------------

TimelineScene::AudioClipItem::AudioClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip)
    : ClipItem(synchronizer, clip)
    , m_adjustments(new AdjustmentsIndicator(clip, this))
{ }

TimelineScene::AudioClipItem::~AudioClipItem() = default;

void TimelineScene::AudioClipItem::resolveContentView()
{
    enum Kind { NativeOfOverlay, NativeOfMain, Free } kind = Free;
    if (storedTiming().track == TrackTypes::VideoAudio) {
        Timeline::Clip const* master = masterOf(clip());
        kind = master && modelTrack(master) == TrackTypes::OverlayVideo ? NativeOfOverlay : NativeOfMain;
    }
    TimelineStyle const& look = timelineStyle();
    bool const muted = isMuted();
    switch (kind) {
    case NativeOfOverlay:
        m_normal = look.nativePipClipNormalBg();
        m_hover = look.nativePipClipHoverBg();
        m_pressed = look.nativePipClipPressedBg();
        m_selected = look.nativePipClipSelectedBg();
        m_muted = look.nativePipClipMutedBg();
        m_waveform = muted ? look.nativePipAudioWaveformMutedColor() : look.nativePipAudioWaveformColor();
        m_font = muted ? look.nativePipClipMutedFontColor() : look.fontColor();
        break;
    case NativeOfMain:
        m_normal = look.nativeClipNormalBg();
        m_hover = look.nativeClipHoverBg();
        m_pressed = look.nativeClipPressedBg();
        m_selected = look.nativeClipSelectedBg();
        m_muted = look.nativeClipMutedBg();
        m_waveform = muted ? look.nativeMutedAudioWaveformColor() : look.nativeAudioWaveformColor();
        m_font = muted ? look.nativeClipMutedFontColor() : look.fontColor();
        break;
    case Free:
        m_normal = look.audioClipNormalBg();
        m_hover = look.audioClipHoverBg();
        m_pressed = look.audioClipPressedBg();
        m_selected = look.audioClipSelectedBg();
        m_muted = look.audioClipMutedBg();
        m_waveform = muted ? look.audioWaveformMutedColor() : look.audioWaveformColor();
        m_font = muted ? look.audioClipMutedFontColor() : look.fontColor();
        break;
    }
    if (clip() && clip()->broken)
        setContentPixmap(look.audioClipBrokenIcon(), look.iconScaleFactor());
}

void TimelineScene::AudioClipItem::drawBackground(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    resolveContentView();
    // Within a paint the item restores the painter once at its end, and all that follows the waveform sets the pen
    // and brush it draws with; only the background mode would carry over.
    bool const ownState = !painting();
    Qt::BGMode const mode = painter->backgroundMode();
    if (ownState)
        painter->save();
    painter->fillRect(devicePaintedRect(), backgroundBrush(option));
    drawWaveform(painter);
    if (ownState)
        painter->restore();
    else if (painter->backgroundMode() != mode)
        painter->setBackgroundMode(mode);
}

void TimelineScene::AudioClipItem::drawWaveform(QPainter* painter)
{
    Timeline::Clip const* model = clip();
    if (!model || !model->preview || model->preview->type != StaticPreview::Object::Waveform)
        return;
    auto const* preview = dynamic_cast<StaticPreview::WaveformObject const*>(model->preview);
    if (!preview || !preview->waveform || preview->waveform->isEmpty())
        return;
    QByteArray const& peaks = *preview->waveform;
    TimelineScene const* owner = timelineScene();
    QRectF const pr = paintedRect();
    QRectF const vis = owner ? pr.intersected(owner->visibleArea(this)) : pr;
    QTransform const viewport = viewportTransform();
    QRectF const dv = viewport.mapRect(vis);
    QRectF const dp = viewport.mapRect(pr);
    if (dv.width() <= 0 || dv.height() <= 0)
        return;
    ResizeContext const c = currentContext();
    long long const source = c.timing.sourceDuration;
    int const barWidth = timelineStyle().audioPreviewBarWidth();
    // Without a positive bar width the bars would never advance.
    if (source == 0 || barWidth <= 0)
        return;
    long long const count = peaks.size();
    double const a = double((c.border == LeftBorder ? c.spacing : 0) + c.timing.sourcePosition);
    double const msPerPixel = vis.width() / dv.width();
    double const offset = vis.left() - pr.left();
    long long const span = c.timing.duration - c.spacing;
    Envelope::GainFunction gain = Envelope::fadeFunction(c.timing.fadeInDuration, c.timing.fadeOutDuration);
    if (Animation::VolumeEnvelope const* envelope = volumeEnvelope())
        gain = Envelope::combine(gain, Envelope::envelopeFunction(static_cast<long long>(a), source, span, envelope));
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_waveform));
    double const samplesPerMs = double(count) / double(source);
    double const base = a * samplesPerMs;
    double const b = barWidth;
    bool const reversed = c.timing.reversed;
    auto const peakAt = [&](double ms) {
        long long index = static_cast<long long>(samplesPerMs * ms + base + 0.5);
        if (reversed)
            index = count - index;
        // The very end of the source reads as silence.
        if (index < 0 || index >= count)
            return 0;
        return int(static_cast<unsigned char>(peaks[int(index)]));
    };
    for (double x = 0; x < dv.width() - 0.6 * b; x += b) {
        double const m0 = msPerPixel * x + offset;
        double const m1 = msPerPixel * (x + 0.3 * b) + offset;
        double const m2 = msPerPixel * (x + 0.6 * b) + offset;
        int const peak = std::max({peakAt(m0), peakAt(m1), peakAt(m2)});
        double const g = gain(static_cast<long long>(m0), 0, span);
        double const bar = peak * g * dp.height() / 255.0;
        painter->drawRect(QRectF(dv.left() + x, dp.bottom() - bar, b, bar).normalized());
    }
}

QPixmap TimelineScene::AudioClipItem::leftResizeHandler() const
{
    return timelineStyle().leftResizeHandlePip();
}

QPixmap TimelineScene::AudioClipItem::rightResizeHandler() const
{
    return timelineStyle().rightResizeHandlePip();
}

void TimelineScene::AudioClipItem::updateContent()
{
    ClipItem::updateContent();
    m_adjustments->updateState();
    if (m_adjustments->isVisible())
        m_adjustments->retranslate();
    updateScale();
    noteFollowsScale();
}

bool TimelineScene::AudioClipItem::followsScale() const
{
    return m_adjustments->isVisible();
}

void TimelineScene::AudioClipItem::updateScale()
{
    // Hidden badges are laid out when they show: a moved item costs the scene's index an update.
    if (!m_adjustments->isVisible())
        return;
    TimelineStyle const& look = timelineStyle();
    QRectF const painted = paintedRect();
    m_adjustments->setPixelUnits(QSizeF(itemWidthOf(1), itemHeightOf(1)));
    m_adjustments->setPos(painted.left() + itemWidthOf(look.leftContentIndent() + 0.5),
        painted.top() + itemHeightOf(look.topContentIndent() + 1));
    m_adjustments->setMaxWidth(30);
}

QPixmap TimelineScene::AudioClipItem::envelopeHandlePixmap() const
{
    return timelineStyle().envelopeHandleAudio();
}

QPixmap TimelineScene::AudioClipItem::envelopeActiveHandlePixmap() const
{
    return timelineStyle().envelopeHandleActive();
}

QPixmap TimelineScene::AudioClipItem::envelopeArrowPixmap() const
{
    return {};
}

QPixmap TimelineScene::AudioClipItem::envelopeActiveArrowPixmap() const
{
    return {};
}

QColor TimelineScene::AudioClipItem::envelopeColor() const
{
    // The audio names run the other way round from the other kinds'.
    return isMuted() ? timelineStyle().envelopeColorAudio() : timelineStyle().envelopeColorAudioMuted();
}

QColor TimelineScene::AudioClipItem::envelopeActiveColor() const
{
    return timelineStyle().envelopeColorActive();
}

QColor TimelineScene::AudioClipItem::linkColor() const
{
    return storedTiming().track == TrackTypes::VideoAudio ? timelineStyle().nativeLinkColor()
                                                          : timelineStyle().audioLinkColor();
}

int TimelineScene::AudioClipItem::height() const
{
    return 48;
}

// --- voice-over --------------------------------------------------------------------------------

TimelineScene::FakeAudioClipItem::FakeAudioClipItem()
    : ClipItem(nullptr, nullptr)
{ }

QColor TimelineScene::FakeAudioClipItem::linkColor() const
{
    return timelineStyle().audioLinkColor();
}

QColor TimelineScene::FakeAudioClipItem::normalBgColor() const
{
    return timelineStyle().fakeAudioClipBg();
}

QColor TimelineScene::FakeAudioClipItem::hoverBgColor() const
{
    return timelineStyle().fakeAudioClipBg();
}

QColor TimelineScene::FakeAudioClipItem::pressedBgColor() const
{
    return timelineStyle().fakeAudioClipBg();
}

QColor TimelineScene::FakeAudioClipItem::selectedBgColor() const
{
    return timelineStyle().fakeAudioClipBg();
}

QColor TimelineScene::FakeAudioClipItem::fontColor() const
{
    return timelineStyle().fontColor();
}

// --- titles ------------------------------------------------------------------------------------

TimelineScene::TitleClipItem::TitleClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip)
    : ClipItem(synchronizer, clip)
{
    if (clip && clip->overlay) {
        m_tag = QByteArray::fromStdString(clip->overlay->tag);
        m_textTitle = clip->overlay->type == 1;
    }
}

QPixmap TimelineScene::TitleClipItem::leftResizeHandler() const
{
    return timelineStyle().leftResizeHandleSmall();
}

QPixmap TimelineScene::TitleClipItem::rightResizeHandler() const
{
    return timelineStyle().rightResizeHandleSmall();
}

void TimelineScene::TitleClipItem::updateContent()
{
    ClipItem::updateContent();
    Overlay::Preset const* preset = clip() ? clip()->overlay : nullptr;
    if (!preset)
        return;
    if (!m_textTitle) {
        setCaption(QString(Translator::translate(m_tag.toStdString())));
        return;
    }
    QStringList parts;
    for (Overlay::Item const& item : preset->items) {
        if (item.type != Overlay::Item::Text && item.type != Overlay::Item::Timer)
            continue;
        QString const text = PlainTextFromHtml(QString::fromStdString(item.text)).simplified();
        if (!text.isEmpty())
            parts << text;
    }
    QString const joined = parts.join(QLatin1Char(' '));
    setCaption(joined.isEmpty() ? QCoreApplication::translate("TitleClipItem", "Enter text here...") : joined);
}

int TimelineScene::TitleClipItem::moveEnvelopeMargin() const
{
    return timelineStyle().envelopeMargin();
}

QPixmap TimelineScene::TitleClipItem::envelopeHandlePixmap() const
{
    return m_textTitle ? timelineStyle().envelopeHandleTitle() : timelineStyle().envelopeHandleOverlay();
}

QPixmap TimelineScene::TitleClipItem::envelopeActiveHandlePixmap() const
{
    return timelineStyle().envelopeHandleActive();
}

QPixmap TimelineScene::TitleClipItem::envelopeArrowPixmap() const
{
    TimelineStyle const& look = timelineStyle();
    if (isMuted())
        return m_textTitle ? look.envelopeArrowTitleMuted() : look.envelopeArrowOverlayMuted();
    return m_textTitle ? look.envelopeArrowTitle() : look.envelopeArrowOverlay();
}

QPixmap TimelineScene::TitleClipItem::envelopeActiveArrowPixmap() const
{
    return timelineStyle().envelopeArrowActive();
}

QColor TimelineScene::TitleClipItem::envelopeColor() const
{
    TimelineStyle const& look = timelineStyle();
    if (isMuted())
        return m_textTitle ? look.envelopeColorTitleMuted() : look.envelopeColorOverlayMuted();
    return m_textTitle ? look.envelopeColorTitle() : look.envelopeColorOverlay();
}

QColor TimelineScene::TitleClipItem::envelopeActiveColor() const
{
    return timelineStyle().envelopeColorActive();
}

QColor TimelineScene::TitleClipItem::linkColor() const
{
    return m_textTitle ? timelineStyle().titleLinkColor() : timelineStyle().overlayLinkColor();
}

QColor TimelineScene::TitleClipItem::normalBgColor() const
{
    return m_textTitle ? timelineStyle().titleClipNormalBg() : timelineStyle().overlayClipNormalBg();
}

QColor TimelineScene::TitleClipItem::hoverBgColor() const
{
    return m_textTitle ? timelineStyle().titleClipHoverBg() : timelineStyle().overlayClipHoverBg();
}

QColor TimelineScene::TitleClipItem::pressedBgColor() const
{
    return m_textTitle ? timelineStyle().titleClipPressedBg() : timelineStyle().overlayClipPressedBg();
}

QColor TimelineScene::TitleClipItem::selectedBgColor() const
{
    return m_textTitle ? timelineStyle().titleClipSelectedBg() : timelineStyle().overlayClipSelectedBg();
}

QColor TimelineScene::TitleClipItem::mutedBgColor() const
{
    return m_textTitle ? timelineStyle().titleClipMutedBg() : timelineStyle().overlayClipMutedBg();
}

QColor TimelineScene::TitleClipItem::fontColor() const
{
    if (isMuted())
        return m_textTitle ? timelineStyle().titleClipMutedFontColor() : timelineStyle().overlayClipMutedFontColor();
    return timelineStyle().fontColor();
}

void TimelineScene::TitleClipItem::drawImageContent(
    QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    Overlay::Preset const* preset = clip() ? clip()->overlay : nullptr;
    if (!preset)
        return;
    TimelineStyle const& look = timelineStyle();
    bool const muted = isMuted();
    switch (preset->type) {
    case 1:
        setContentPixmap(muted ? look.titleClipMutedIcon() : look.titleClipIcon(), look.iconScaleFactor());
        break;
    case 2:
        setContentPixmap(muted ? look.calloutClipMutedIcon() : look.calloutClipIcon(), look.iconScaleFactor());
        break;
    case 3:
        setContentPixmap(muted ? look.stickerClipMutedIcon() : look.stickerClipIcon(), look.iconScaleFactor());
        break;
    default:
        break;
    }
    ClipItem::drawImageContent(painter, option, widget);
}

QPainterPath TimelineScene::TitleClipItem::shape() const
{
    QPainterPath path;
    path.addRect(paintedRect());
    return path;
}
