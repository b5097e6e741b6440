#include "Collection/CollectionItemBase.h"

#include "Collection/ButtonItem.h"
#include "Collection/CollectionStyle.h"
#include "EditorCollection/CollectionID.h"
#include "Translation/Translator.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

namespace EditorCollection {

namespace {

ButtonItem* makeButton(QGraphicsItem* tile, QSize const& size, QPixmap const& normal, QPixmap const& hover,
    QPixmap const& active, QPointF const& position)
{
    auto* button = new ButtonItem(tile, size);
    button->setPixmap(QIcon::Normal, normal);
    button->setPixmap(QIcon::Active, hover);
    button->setPixmap(QIcon::Selected, active);
    button->setPos(position);
    return button;
}

} // namespace

CollectionItemBase::CollectionItemBase(CollectionStyle const* style)
    : QGraphicsObject(nullptr)
    , m_style(style)
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

CollectionItemBase::~CollectionItemBase() = default;

ButtonItem* CollectionItemBase::favoriteButton() const
{
    return m_favoriteButton ? m_favoriteButton : const_cast<CollectionItemBase*>(this)->makeFavoriteButton();
}

ButtonItem* CollectionItemBase::removeButton() const
{
    return m_removeButton ? m_removeButton : const_cast<CollectionItemBase*>(this)->makeRemoveButton();
}

ButtonItem* CollectionItemBase::makeFavoriteButton()
{
    CollectionStyle const* style = m_style;
    m_favoriteButton = makeButton(this, QSize(style->favIconWidth(), style->favIconHeight()), style->favIconNormal(),
        style->favIconHover(), style->favIconActive(), QPointF(style->favIconMarginH(), style->favIconMarginV()));
    // The scene flips the favourite state on favoriteToggled, so the tooltip written after it shows the new state.
    connect(m_favoriteButton, &ButtonItem::clicked, this, &CollectionItemBase::favoriteToggled);
    connect(m_favoriteButton, &ButtonItem::clicked, this, &CollectionItemBase::retranslate);
    placeButton(m_favoriteButton, m_status & ItemStatus::FavouriteEnabled, isUnderMouse());
    return m_favoriteButton;
}

ButtonItem* CollectionItemBase::makeRemoveButton()
{
    CollectionStyle const* style = m_style;
    m_removeButton = makeButton(this, QSize(style->removeIconWidth(), style->removeIconHeight()),
        style->removeIconNormal(), style->removeIconHover(), style->removeIconActive(),
        QPointF(style->removeIconMarginH(), style->removeIconMarginV()));
    connect(m_removeButton, &ButtonItem::clicked, this, &CollectionItemBase::removeRequested);
    placeButton(m_removeButton, m_status & ItemStatus::RemoveEnabled, isUnderMouse());
    return m_removeButton;
}

void CollectionItemBase::placeButton(ButtonItem* button, bool enabled, bool hovered)
{
    button->setEnabled(enabled);
    button->setVisible(enabled && (button->isActive() || hovered));
    retranslate();
}

void CollectionItemBase::makeAllowedButtons()
{
    // Hovered by definition: the pointer is on its way in.
    if (!m_favoriteButton && (m_status & ItemStatus::FavouriteEnabled))
        placeButton(makeFavoriteButton(), true, true);
    if (!m_removeButton && (m_status & ItemStatus::RemoveEnabled))
        placeButton(makeRemoveButton(), true, true);
}

QRectF CollectionItemBase::boundingRect() const
{
    // The scene's font, not a painter's: the layout needs the size before anything is painted.
    QFont const font = scene() ? scene()->font() : QApplication::font();
    if (m_lineSpacing < 0 || font != m_metricsFont) {
        m_metricsFont = font;
        m_lineSpacing = QFontMetrics(font).lineSpacing();
    }
    QSize const preview = previewSize();
    int const textHeight = m_style->textStrings() * m_lineSpacing;
    return QRectF(0, 0, preview.width(), preview.height() + m_style->textSpacing() + textHeight);
}

QString CollectionItemBase::composeName(QString const& name, QFont const& font, int width, int lines)
{
    int placed = 0;
    if (lines > 1 && width > 0) {
        QTextLayout layout(name, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (int line = 0; line < lines - 1; ++line) {
            QTextLine textLine = layout.createLine();
            if (!textLine.isValid())
                break;
            textLine.setLineWidth(width);
            placed += textLine.textLength();
        }
        layout.endLayout();
    }
    QString const rest = name.mid(placed);
    return name.left(placed) + QLatin1Char('\n') + QFontMetrics(font).elidedText(rest, Qt::ElideLeft, width);
}

void CollectionItemBase::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);

    QSize const size = previewSize();
    QRect const previewRect(0, 0, size.width(), size.height());
    QPixmap const picture = preview();
    // Outlines are drawn on the preview's outer pixels: a plain drawRect of P would put its right column outside
    // the tile.
    QRect const outline = previewRect.adjusted(0, 0, -1, -1);
    if (picture.isNull())
        painter->drawRect(outline);
    else
        painter->drawPixmap(previewRect, picture, picture.rect());

    QPixmap const badge = newItemPixmap();
    if (!badge.isNull()) {
        int const w = newItemWidth();
        int const h = newItemHeight();
        // Right and bottom edges meet those of the preview.
        painter->drawPixmap(QRect(size.width() - 1 - w, size.height() - 1 - h, w + 1, h + 1), badge, badge.rect());
    }

    QPixmap const cover = overlay();
    if (!cover.isNull())
        painter->drawPixmap(previewRect, cover, cover.rect());

    bool const selected = option && (option->state & QStyle::State_Selected);
    bool const hovered = option && (option->state & QStyle::State_MouseOver);
    QColor const colour
        = selected ? m_style->textPressedColor() : (hovered ? m_style->textHoverColor() : m_style->textNormalColor());
    painter->setPen(QPen(colour));
    if (selected || hovered)
        painter->drawRect(outline);

    int const lines = m_style->textStrings();
    QRect const textRect(
        0, size.height() + m_style->textSpacing(), size.width(), lines * painter->fontMetrics().lineSpacing());
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
        composeName(name(), painter->font(), size.width(), lines));

    painter->restore();
    updateButtonsVisibility();
}

void CollectionItemBase::setPreview(QPixmap preview)
{
    m_preview = std::move(preview);
    update();
}

void CollectionItemBase::setStatus(int status)
{
    if (m_removeButton)
        m_removeButton->setEnabled(status & ItemStatus::RemoveEnabled);
    if (m_favoriteButton)
        m_favoriteButton->setEnabled(status & ItemStatus::FavouriteEnabled);
    m_status = status;
    if (isUnderMouse())
        makeAllowedButtons();
    retranslate();
    update();
}

void CollectionItemBase::setNameTag(std::string const& tag)
{
    m_nameTag = tag;
}

void CollectionItemBase::setDescriptionTag(std::string const& tag)
{
    m_descriptionTag = tag;
}

QPixmap CollectionItemBase::preview() const
{
    return m_preview;
}

int CollectionItemBase::status() const
{
    return m_status;
}

QString CollectionItemBase::name() const
{
    return Translator::translate(m_nameTag);
}

QString CollectionItemBase::description() const
{
    return Translator::translate(m_descriptionTag);
}

std::string CollectionItemBase::tag() const
{
    return m_nameTag;
}

QSize CollectionItemBase::previewSize() const
{
    return QSize(m_style->previewWidth(), m_style->previewHeight());
}

QPixmap CollectionItemBase::overlay() const
{
    int const bits = status();
    if (bits & ItemStatus::DownloadFailed)
        return m_style->erroredPixmap();
    if (bits & ItemStatus::Downloading)
        return m_style->inAccessiblePixmap();
    return QPixmap();
}

QPixmap CollectionItemBase::newItemPixmap() const
{
    return (status() & ItemStatus::NewBadge) ? m_style->newItemPixmap() : QPixmap();
}

int CollectionItemBase::newItemWidth() const
{
    return (status() & ItemStatus::NewBadge) ? m_style->newItemWidth() : 0;
}

int CollectionItemBase::newItemHeight() const
{
    return (status() & ItemStatus::NewBadge) ? m_style->newItemHeight() : 0;
}

QString CollectionItemBase::statusDescription() const
{
    int const bits = status();
    if (bits & ItemStatus::DownloadFailed)
        return QObject::tr(" (Download error)");
    if (bits & ItemStatus::Downloading)
        return QObject::tr(" (Downloading)");
    return QString();
}

void CollectionItemBase::retranslate()
{
    setToolTip(QStringLiteral("%1%2").arg(description(), statusDescription()));
    if (m_favoriteButton)
        m_favoriteButton->setToolTip(
            m_favoriteButton->isActive() ? QObject::tr("Remove from favorites") : QObject::tr("Add to favorites"));
    if (m_removeButton)
        m_removeButton->setToolTip(QObject::tr("Remove item"));
}

void CollectionItemBase::setFavoriteStatus(bool favorite)
{
    // A tile that is no favourite and has no star yet keeps it that way.
    if (favorite || m_favoriteButton) {
        favoriteButton()->setActive(favorite);
        m_favoriteButton->update();
    }
    update();
}

void CollectionItemBase::updateButtonsVisibility()
{
    bool const hovered = isUnderMouse();
    // A pressed button stays: hiding it would take its mouse grab, and its release, away.
    for (ButtonItem* button : {m_favoriteButton, m_removeButton}) {
        if (button)
            button->setVisible(button->isEnabled() && (button->isActive() || button->isPressed() || hovered));
    }
}

void CollectionItemBase::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    makeAllowedButtons();
    QGraphicsObject::hoverEnterEvent(event);
}

void CollectionItemBase::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Taken so the tile gets the release; a press alone neither selects nor drags (the scene drags).
    event->accept();
}

void CollectionItemBase::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    emit clicked();
    QGraphicsObject::mouseReleaseEvent(event);
}

} // namespace EditorCollection
