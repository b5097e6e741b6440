#include "Slideshow/SlideCollectionScene.h"

#include "Slideshow/ButtonItem.h"
#include "Slideshow/SlideCollectionStyle.h"

#include "Slideshow/Slide.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

SlideCollectionScene::SlideItem::SlideItem(Slideshow::Slide const* slide)
    : PubSub::Agent("SlideItem")
    , m_slide(slide)
{
    // Observing tells slideChanged(), which takes the slide's name and preview.
    slideObserve(slide);
    setAcceptHoverEvents(true);
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsScenePositionChanges);
}

SlideCollectionScene::SlideItem::~SlideItem()
{
    slideForget(m_slide);
}

ButtonItem* SlideCollectionScene::SlideItem::rotateButton() const
{
    const_cast<SlideItem*>(this)->makeButtons();
    return m_rotateButton;
}

ButtonItem* SlideCollectionScene::SlideItem::removeButton() const
{
    const_cast<SlideItem*>(this)->makeButtons();
    return m_removeButton;
}

void SlideCollectionScene::SlideItem::makeButtons()
{
    if (m_rotateButton)
        return;
    m_rotateButton = new ButtonItem(this);
    m_rotateButton->hide();
    m_removeButton = new ButtonItem(this);
    m_removeButton->hide();
    connect(m_rotateButton, &ButtonItem::clicked, this, [this] { emit rotateRequested(m_slide); });
    // Told once the click is handled: the removal deletes this tile and its button.
    connect(m_removeButton, &ButtonItem::clicked, this,
        [this] { QTimer::singleShot(0, this, [this] { emit removeRequested(m_slide); }); });
    if (auto* owner = qobject_cast<SlideCollectionScene*>(scene()))
        owner->hearTile(this);
    retranslate();
    updateButtons();
}

void SlideCollectionScene::SlideItem::takeSlide()
{
    if (!m_slide)
        return;
    if (m_slide->name) {
        m_name = QString(*m_slide->name);
        setToolTip(m_name);
    }
    if (m_slide->preview)
        m_preview = *m_slide->preview;
}

SlideCollectionStyle const* SlideCollectionScene::SlideItem::style() const
{
    auto const* owner = qobject_cast<SlideCollectionScene const*>(scene());
    return owner ? owner->style() : nullptr;
}

void SlideCollectionScene::SlideItem::retranslate()
{
    if (!m_rotateButton)
        return;
    m_rotateButton->setToolTip(QApplication::translate("QGraphicsObject", "Rotate"));
    m_removeButton->setToolTip(QApplication::translate("QGraphicsObject", "Remove"));
}

QRectF SlideCollectionScene::SlideItem::boundingRect() const
{
    SlideCollectionStyle const* s = style();
    if (!s)
        return QRectF();
    return QRectF(0, 0, s->slidePreviewWidth(), s->slidePreviewHeight());
}

void SlideCollectionScene::SlideItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget* widget)
{
    SlideCollectionStyle const* s = style();
    if (!s)
        return;
    int const w = s->slidePreviewWidth();
    int const h = s->slidePreviewHeight();
    int const f = s->slideFooterHeight();
    QRectF const picture(0, 0, w, h);
    QRectF const band(0, h - f, w, f);

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPixmap const shown = m_preview.isNull() ? s->slidePreviewStub() : m_preview;
    if (!shown.isNull())
        painter->drawPixmap(picture, shown, QRectF(shown.rect()));

    if (m_hovered) {
        painter->fillRect(band, s->slideFooterColor());
        QFont const font = widget ? widget->font() : painter->font();
        QString const elided = QFontMetricsF(font).elidedText(m_name, Qt::ElideRight, band.width());
        painter->setFont(font);
        painter->drawText(band, Qt::AlignCenter, elided);
        // Only a cut name needs the tooltip.
        setToolTip(elided == m_name ? QString() : m_name);
    }
    if (isSelected() || m_hovered) {
        painter->setPen(QPen(s->slideSelectedColor(), 0));
        painter->setBrush(Qt::NoBrush);
        // Inside the tile, so the outline leaves nothing behind outside the bounding rectangle.
        painter->drawRect(picture.adjusted(0, 0, -1, -1));
    }
    if (m_preview.isNull()) {
        QPixmap const status = m_slide && m_slide->isBroken ? s->brokenStatusPixmap() : s->loadingStatusPixmap();
        if (!status.isNull())
            painter->drawPixmap(0, 0, status);
    }
    painter->restore();
}

void SlideCollectionScene::SlideItem::updateButtons()
{
    SlideCollectionStyle const* s = style();
    if (!s)
        return;
    // Hidden until the tile is hovered: a tile that never was has no buttons to place.
    if (!m_rotateButton) {
        if (m_hovered)
            makeButtons();
        return;
    }
    bool const broken = m_slide && m_slide->isBroken;
    m_rotateButton->setPixmap(s->rotatePixmap());
    m_removeButton->setPixmap(s->removePixmap());
    QPointF const centre(s->slidePreviewWidth() / 2.0, (s->slidePreviewHeight() - s->slideFooterHeight()) / 2.0);
    QRectF const r = m_removeButton->boundingRect();
    QPointF const at = centre - r.center();
    m_rotateButton->setPos(at);
    m_removeButton->setPos(at);
    if (!broken) {
        // Side by side, the gap between them on the centre.
        double const shift = (r.width() + s->buttonSpacing()) / 2.0;
        m_removeButton->moveBy(shift, 0);
        m_rotateButton->moveBy(-shift, 0);
    }
    m_removeButton->setVisible(m_hovered);
    m_rotateButton->setVisible(m_hovered && !broken);
}

void SlideCollectionScene::SlideItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = true;
    updateButtons();
    update();
    QGraphicsObject::hoverEnterEvent(event);
}

void SlideCollectionScene::SlideItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    m_hovered = false;
    updateButtons();
    update();
    QGraphicsObject::hoverLeaveEvent(event);
}

QVariant SlideCollectionScene::SlideItem::itemChange(GraphicsItemChange change, QVariant const& value)
{
    QVariant const result = QGraphicsObject::itemChange(change, value);
    if (change == ItemSelectedHasChanged)
        updateButtons();
    // Buttons made before the tile came into the strip.
    if (change == ItemSceneHasChanged && m_rotateButton) {
        if (auto* owner = qobject_cast<SlideCollectionScene*>(value.value<QGraphicsScene*>()))
            owner->hearTile(this);
    }
    return result;
}

void SlideCollectionScene::SlideItem::slideChanged()
{
    takeSlide();
    update();
}
