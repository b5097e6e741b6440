#include "FilmMaker/ClipCollectionScene.h"

#include "FilmMaker/ClipCollectionView.h"
#include "FilmMaker/ClipPreviewController.h"

#include "Filesystem.h"
#include "Format.h"
#include "MimeUtils.h"
#include "StickyGrid.h"
#include "TileGridSceneParts.h"

#include "Film/VideoAddRequest.h"
#include "Media/File.h"
#include "PubSub/Publisher.h"
#include "StaticPreview/ImageObject.h"
#include "Statistics/Notifications.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <set>

namespace FilmMaker {

namespace {

constexpr TrackTypes::TrackType MAIN_TRACK = TrackTypes::MainVideo;
// How much narrower the scene is than the viewport while the vertical scroll bar shows.
constexpr double SCROLLBAR_ALLOWANCE = 10.0;

class VideoAddPublisher : public PubSub::Publisher<Film::VideoAddRequest>
{
public:
    VideoAddPublisher()
        : PubSub::Agent("ClipCollectionScene::Publisher")
    { }
};

class StatisticsHelper : public PubSub::Publisher<Statistics::FileAddedInFilmMakerNotification>
{
public:
    StatisticsHelper()
        : PubSub::Agent("ClipCollectionScene::StatisticsHelper")
    { }
};

std::set<Timeline::Clip const*> mainTrackClips(Timeline::Object const* timeline)
{
    std::set<Timeline::Clip const*> clips;
    if (!timeline)
        return clips;
    for (auto const& [clip, timing] : timeline->clips) {
        if (timing.track == MAIN_TRACK)
            clips.insert(clip);
    }
    return clips;
}

QPixmap readyPreview(StaticPreview::Object const* preview)
{
    auto const* image = dynamic_cast<StaticPreview::ImageObject const*>(preview);
    if (!image || !image->image)
        return QPixmap();
    return *image->image;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ButtonItem

ButtonItem::ButtonItem(QGraphicsItem* parent)
    : ClickableItem(parent)
{ }

void ButtonItem::setStyle(ClipCollectionStyle const* style)
{
    if (style == m_style)
        return;
    prepareGeometryChange();
    m_style = style;
}

QRectF ButtonItem::boundingRect() const
{
    if (!m_style)
        return QRectF();
    return QRectF(0, 0, m_style->removeWidth(), m_style->removeHeight());
}

void ButtonItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (!m_style)
        return;
    QPixmap const pixmap = m_pressed ? m_style->removePixmapActive()
        : m_hovered                  ? m_style->removePixmapHover()
                                     : m_style->removePixmapNormal();
    if (!pixmap.isNull())
        painter->drawPixmap(boundingRect(), pixmap, pixmap.rect());
}

// ---------------------------------------------------------------------------------------------
// ClipMoveController

ClipMoveController::ClipMoveController(ClipCollectionStyle const* style, QObject* parent)
    : TileMoveController(parent)
    , m_style(style)
{ }

QColor ClipMoveController::placeholderColor() const
{
    return m_style ? m_style->placeholderColor() : QColor();
}

// ---------------------------------------------------------------------------------------------
// ClipItem

ClipCollectionScene::ClipItem::ClipItem(Timeline::Clip const* clip)
    : PubSub::Agent("FilmMaker::ClipItem")
    , m_clip(clip)
{
    clipObserve(clip);
    m_removeButton = new ButtonItem(this);
    // Told once the click is handled: the removal deletes this tile and its button.
    connect(m_removeButton, &ButtonItem::clicked, this,
        [this] { QTimer::singleShot(0, this, [this] { emit removeRequested(m_clip); }); });
    m_removeButton->hide();
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
    setAcceptHoverEvents(true);
    takeClip();
    retranslate();
    if (clip && clip->file && clip->file->path) {
        QString const suffix = QFileInfo(QString(*clip->file->path)).suffix();
        m_imageByExtension = Filesystem::pictureExtensions().contains(QStringLiteral("*.") + suffix);
    }
}

ClipCollectionScene::ClipItem::~ClipItem()
{
    clipForget(m_clip);
}

void ClipCollectionScene::ClipItem::takeClip()
{
    if (!m_clip)
        return;
    if (m_clip->name) {
        m_name = QString(*m_clip->name);
        setToolTip(m_name);
    }
    QPixmap const ready = readyPreview(m_clip->preview);
    if (!ready.isNull())
        m_preview = ready;
}

void ClipCollectionScene::ClipItem::setName(QString const& name)
{
    m_name = name;
    setToolTip(name);
    update();
}

void ClipCollectionScene::ClipItem::setPreview(StaticPreview::Object const* preview)
{
    QPixmap const ready = readyPreview(preview);
    if (!ready.isNull())
        m_preview = ready;
    update();
}

void ClipCollectionScene::ClipItem::setCutawayPixmap(QPixmap const& pixmap)
{
    m_cutaway = pixmap;
    update();
}

void ClipCollectionScene::ClipItem::retranslate()
{
    m_removeButton->setToolTip(QApplication::translate("ClipCollectionScene::ClipItem", "Remove"));
}

bool ClipCollectionScene::ClipItem::isImage() const
{
    if (m_clip && m_clip->file && m_clip->file->isOpened && !m_clip->broken)
        return m_clip->unlimitedDuration;
    return m_imageByExtension;
}

ClipCollectionStyle const* ClipCollectionScene::ClipItem::style() const
{
    auto const* owner = qobject_cast<ClipCollectionScene const*>(scene());
    return owner ? owner->style() : nullptr;
}

QRectF ClipCollectionScene::ClipItem::boundingRect() const
{
    ClipCollectionStyle const* s = style();
    if (!s)
        return QRectF();
    return QRectF(0, 0, s->clipItemWidth(), s->clipItemHeight());
}

void ClipCollectionScene::ClipItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget* widget)
{
    ClipCollectionStyle const* s = style();
    if (!s)
        return;
    int const pw = s->clipPreviewWidth();
    int const ph = s->clipPreviewHeight();
    int const fh = s->clipFooterHeight();
    int const bw = s->clipBorderWidth();
    bool const image = isImage();

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF const previewArea(0, 0, pw, ph);
    QPixmap const picture = m_cutaway.isNull() ? m_preview : m_cutaway;
    if (!picture.isNull()) {
        painter->drawPixmap(previewArea, picture, picture.rect());
    } else {
        painter->fillRect(previewArea, s->clipBackgroundColor());
        QPixmap const type = image ? s->clipImageBackground() : s->clipVideoBackground();
        int const w = s->clipBackgroundIconWidth();
        int const h = s->clipBackgroundIconHeight();
        if (!type.isNull())
            painter->drawPixmap(QRect((pw - w) / 2, (ph - h) / 2, w, h), type);
        QPixmap const status = m_clip && m_clip->broken ? s->brokenStatusPixmap() : s->loadingStatusPixmap();
        if (!status.isNull())
            painter->drawPixmap(0, 0, status);
    }
    painter->restore();

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QRect const footer(bw, ph - bw, pw - 2 * bw, fh);
    painter->fillRect(footer, s->clipFooterColor());
    painter->setPen(s->clipBorderColorNormal());
    painter->drawLine(QLine(bw, ph - 2 * bw, pw - bw, ph - 2 * bw));
    QString text;
    if (m_clip && m_clip->file && m_clip->file->isOpened && !m_clip->broken && !m_clip->unlimitedDuration)
        text = Format::formatFull(m_clip->sourceDuration, false);
    QFont const font = widget ? widget->font() : painter->font();
    QColor const textColor = widget ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
    QFontMetrics const metrics(font);
    painter->setFont(font);
    painter->setPen(textColor);
    painter->drawText(QRect(footer.x() - s->clipFooterMargins(), footer.y(), footer.width(), footer.height()),
        Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, footer.width()));
    QPixmap const icon = image ? s->clipIconImage() : s->clipIconVideo();
    if (!icon.isNull()) {
        painter->drawPixmap(QRect(bw + s->clipFooterMargins(), int((ph - bw) + (fh - s->clipIconHeight()) * 0.5),
                                s->clipIconWidth(), s->clipIconHeight()),
            icon);
    }
    painter->restore();

    painter->save();
    QColor const border = isSelected() ? s->clipBorderColorSelect()
        : m_hovered                    ? s->clipBorderColorHover()
                                       : s->clipBorderColorNormal();
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, s->clipItemWidth() - bw, s->clipItemHeight() - bw));
    painter->restore();
}

void ClipCollectionScene::ClipItem::placeRemoveButton()
{
    ClipCollectionStyle const* s = style();
    m_removeButton->setStyle(s);
    if (s)
        m_removeButton->setPos(s->clipItemWidth() - s->clipBorderWidth() - s->removeWidth(), s->clipBorderWidth());
    m_removeButton->setVisible(m_hovered);
}

void ClipCollectionScene::ClipItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = true;
    placeRemoveButton();
    update();
    QGraphicsObject::hoverEnterEvent(event);
}

void ClipCollectionScene::ClipItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = false;
    placeRemoveButton();
    update();
    QGraphicsObject::hoverLeaveEvent(event);
}

QVariant ClipCollectionScene::ClipItem::itemChange(GraphicsItemChange change, QVariant const& value)
{
    QVariant const result = QGraphicsObject::itemChange(change, value);
    if (change == ItemSelectedHasChanged)
        placeRemoveButton();
    return result;
}

void ClipCollectionScene::ClipItem::clipChanged()
{
    takeClip();
    update();
}

// ---------------------------------------------------------------------------------------------
// ClipCollectionScene

ClipCollectionScene::ClipCollectionScene(ClipCollectionView* view)
    : PubSub::Agent("ClipCollectionScene")
    , TileGridScene(view)
    , m_view(view)
{
    m_invitationItem = new QGraphicsPixmapItem();
    m_selectionRect = new QGraphicsRectItem();
    m_dropPlaceholder = new QGraphicsRectItem();
    m_grid = new StickyGrid(this);
    m_moveController = new ClipMoveController(style(), this);
    setTileParts(m_grid, m_selectionRect, m_dropPlaceholder, m_moveController, m_invitationItem);
    if (m_view)
        connect(m_view, &ClipCollectionView::sizeChanged, this, &ClipCollectionScene::arrange);
    connect(m_moveController, &StickyMoveController::dragFinished, this, &ClipCollectionScene::onDragFinished);
    m_previewController = new PreviewController();
    addItem(m_previewController);
}

ClipCollectionScene::~ClipCollectionScene()
{
    // The view goes first (the scene is its child): nothing here may lay out or read its look any more.
    m_view = nullptr;
    m_moveController->disconnectStickyArea(m_grid);
    for (ClipItem* tile : m_clipItems)
        m_moveController->disconnectItem(tile);
    // The tiles observe their clips: they go before the timeline view base lets the timeline go.
    auto const tiles = m_clipItems;
    m_clipItems.clear();
    for (ClipItem* tile : tiles) {
        m_previewController->removeClipItem(tile);
        m_grid->removeItem(tile);
        delete tile;
    }
    if (Timeline::Object const* previous = m_timeline) {
        m_timeline = nullptr;
        timelineForget(previous);
    }
}

ClipCollectionStyle const* ClipCollectionScene::style() const
{
    return m_view;
}

void ClipCollectionScene::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline) {
        Timeline::Object const* previous = m_timeline;
        m_timeline = nullptr;
        timelineForget(previous);
    }
    m_timeline = timeline;
    if (timeline)
        timelineObserve(timeline);
}

void ClipCollectionScene::addFiles(QStringList const& files, int index)
{
    VideoAddPublisher publisher;
    for (int k = 0; k < files.size(); ++k) {
        Types::String const path(files.at(k));
        Film::VideoAddRequest const request(m_timeline, &path, index == -1 ? -1 : index + k);
        publisher.publish(request);
    }
}

void ClipCollectionScene::removeClips(QList<Timeline::Clip const*> const& clips)
{
    if (!m_timeline || clips.isEmpty())
        return;
    bool any = false;
    for (Timeline::Clip const* clip : clips)
        any = any || m_timeline->clips.count(clip);
    if (!any)
        return;
    auto edit = timelineChange(m_timeline);
    for (Timeline::Clip const* clip : clips)
        edit->clips.erase(clip);
}

void ClipCollectionScene::removeSelected()
{
    QList<Timeline::Clip const*> clips;
    for (auto it = m_clipItems.cbegin(); it != m_clipItems.cend(); ++it) {
        if (it.value()->isSelected())
            clips.append(it.key());
    }
    removeClips(clips);
}

void ClipCollectionScene::removeSlide(Timeline::Clip const* clip)
{
    removeClips({clip});
}

void ClipCollectionScene::retranslate()
{
    updateInvitationItem();
    for (ClipItem* tile : m_clipItems)
        tile->retranslate();
}

void ClipCollectionScene::arrange()
{
    if (!m_view)
        return;
    int const s = m_view->clipSpacing();
    int const b = m_view->borderSpacing();
    int const width = m_view->viewport()->width();
    m_grid->setOrigin(QPointF(b, b));
    m_grid->setSpacing(QPointF(s, s));
    m_grid->setWidth(width - 2 * b);
    m_grid->updateLayout(nullptr);
    updateSceneRect();
    updateInvitationItem();
}

void ClipCollectionScene::updateSceneRect()
{
    if (!m_view)
        return;
    int const s = m_view->clipSpacing();
    QSize const viewport = m_view->viewport()->size();
    QSizeF const gridSize = m_grid->size();
    QRectF const visible(0, 0, viewport.width(), viewport.height());
    QRectF const grid(s, s, gridSize.width() + s, gridSize.height() + s);
    QRectF const united = visible.united(grid);
    double const allowance = m_view->verticalScrollBar()->isVisible() ? SCROLLBAR_ALLOWANCE : 0.0;
    setSceneRect(united.x(), united.y(), united.width() - allowance, united.height());
}

void ClipCollectionScene::updateInvitationItem()
{
    bool const empty = m_clipItems.isEmpty();
    m_invitationItem->setVisible(empty);
    if (!empty || !m_view)
        return;
    m_invitationItem->setPixmap(m_view->invitationPixmap());
    QRectF const bounds = m_invitationItem->boundingRect();
    QSize const viewport = m_view->viewport()->size();
    m_invitationItem->setPos(viewport.width() / 2.0 - (bounds.width() / 2 + bounds.x()),
        viewport.height() / 2.0 - (bounds.height() / 2 + bounds.y()));
}

void ClipCollectionScene::clipAdded(Timeline::Clip const* clip)
{
    if (!m_timeline || m_clipItems.contains(clip))
        return;
    auto const timing = m_timeline->clips.find(clip);
    if (timing == m_timeline->clips.end() || timing->second.track != MAIN_TRACK)
        return;
    auto* tile = new ClipItem(clip);
    connect(tile, &ClipItem::removeRequested, this, &ClipCollectionScene::removeSlide);
    m_clipItems.insert(clip, tile);
    addItem(tile);
    m_previewController->addClipItem(tile);
    StickyArea::StickyPoint const point = m_grid->findStickyPoint(tile->scenePos(), tile);
    m_grid->insertItem(point, tile, false);
    m_moveController->connectItem(tile);
    arrange();
}

void ClipCollectionScene::clipRemoved(Timeline::Clip const* clip)
{
    ClipItem* tile = m_clipItems.value(clip);
    if (!tile)
        return;
    m_previewController->removeClipItem(tile);
    m_moveController->disconnectItem(tile);
    m_grid->removeItem(tile);
    removeItem(tile);
    m_clipItems.remove(clip);
    delete tile;
    arrange();
}

void ClipCollectionScene::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    if (timeline != m_timeline || mainTrackClips(before) == mainTrackClips(after))
        return;
    sortSlides();
}

void ClipCollectionScene::sortSlides()
{
    if (!m_timeline)
        return;
    QList<QGraphicsItem*> order;
    for (auto const& [start, clip] : m_timeline->trackTiming(MAIN_TRACK))
        order.append(m_clipItems.value(clip));
    m_grid->sortItems([&order](QGraphicsItem* a, QGraphicsItem* b) { return order.indexOf(a) < order.indexOf(b); });
    arrange();
}

void ClipCollectionScene::onDragFinished(QList<QGraphicsItem*> const&)
{
    if (!m_timeline)
        return;
    QList<QGraphicsItem*> order;
    for (QGraphicsItem* item : *m_grid)
        order.append(item);
    auto edit = timelineChange(m_timeline);
    for (auto& [clip, timing] : edit->clips) {
        if (timing.track == MAIN_TRACK)
            timing.timestamp = order.indexOf(m_clipItems.value(clip));
    }
}

bool ClipCollectionScene::bandAllowed() const
{
    return m_timeline && !m_timeline->clips.empty();
}

QColor ClipCollectionScene::bandColor() const
{
    return style()->rectangleSelectionAreaColor();
}

void ClipCollectionScene::autoScrollAt(QPointF const& scenePoint, bool tileDrag)
{
    applyAutoScroll(scenePoint, tileDrag ? style()->autoscrollDropMargin() : style()->autoscrollMargin());
}

void ClipCollectionScene::applyAutoScroll(QPointF const& point, int margin)
{
    if (!m_view)
        return;
    QRectF const shown = m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
    if (point.y() > shown.top() + margin && point.y() < shown.bottom() - margin)
        return;
    // Exactly one step of autoscrollSpeed per move: making a rectangle around the point visible would also
    // scroll by the margin.
    int const speed = m_view->autoscrollSpeed();
    QScrollBar* bar = m_view->verticalScrollBar();
    if (point.y() <= shown.top() + margin)
        bar->setValue(bar->value() - speed);
    else
        bar->setValue(bar->value() + speed);
}

void ClipCollectionScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    if (tileParts()->placeholderInGrid())
        return;
    ClipCollectionStyle const* s = style();
    tileParts()->insertPlaceholder(
        event->scenePos(), QSizeF(s->clipItemWidth(), s->clipItemHeight()), s->placeholderColor());
    arrange();
}

void ClipCollectionScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    tileParts()->movePlaceholder(event->scenePos());
    applyAutoScroll(event->scenePos(), style()->autoscrollDropMargin());
}

void ClipCollectionScene::removePlaceholder()
{
    tileParts()->removePlaceholder();
    arrange();
}

void ClipCollectionScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    // Whatever the leaving data holds, no placeholder may stay behind.
    if (tileParts()->placeholderInGrid())
        removePlaceholder();
    event->setAccepted(TileGridSceneParts::accepts(event, m_supportedExtensions));
}

void ClipCollectionScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    int const index = tileParts()->dropIndex(event->scenePos());
    removePlaceholder();
    addFiles(MimeUtils::extractFiles(event->mimeData(), m_supportedExtensions), index);
    StatisticsHelper statistics;
    Statistics::FileAddedInFilmMakerNotification const notification(
        Statistics::OtherFile, Statistics::FilmMakerDragAndDrop, QString(), QString());
    statistics.publish(notification);
}

} // namespace FilmMaker
