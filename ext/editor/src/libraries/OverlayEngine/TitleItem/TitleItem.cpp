#include "TitleItem/TitleItem.h"

#include "CurvedText/ArcTextPainter.h"

#include <gfxbase/CachedDrawer.h>
#include <gfxbase/CommonDpi.h>
#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/StylingObject.h>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Moves closer than this are rounding, not a drag.
constexpr double moveTolerance = 1e-12;

// The text control Qt keeps among the item's children; it is not public API, but its properties are.
QObject* findTextControl(QObject const* item)
{
    for (QObject* child : item->findChildren<QObject*>())
        if (child->inherits("QWidgetTextControl"))
            return child;
    return nullptr;
}

// Title HTML comes from project and preset files: it may name images and style sheets anywhere on disk
// or on the network. A title shows only what it carries itself (data: names) and Qt resources.
class TitleDocument : public QTextDocument
{
public:
    explicit TitleDocument(QObject* parent)
        : QTextDocument(parent)
    { }

protected:
    QVariant loadResource(int type, QUrl const& name) override
    {
        QString const scheme = name.scheme().toLower();
        if (scheme == QLatin1String("data"))
            return QTextDocument::loadResource(type, name);
        QString path;
        if (scheme == QLatin1String("qrc"))
            path = QLatin1Char(':') + name.path();
        else if (scheme.isEmpty() && name.path().startsWith(QLatin1Char(':')))
            path = name.path();
        QVariant value = nothing(type);
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
            QByteArray const bytes = file.readAll();
            if (type == QTextDocument::ImageResource) {
                // An image, not a pixmap: titles are also laid out on overlay threads.
                QImage image;
                if (image.loadFromData(bytes))
                    value = image;
            } else {
                value = QString::fromUtf8(bytes);
            }
        }
        addResource(type, name, value);
        return value;
    }

private:
    // Given no answer, Qt's image handler reads the name from disk itself (or shows a file icon): a refused
    // image is answered with one transparent pixel.
    static QVariant nothing(int type)
    {
        if (type != QTextDocument::ImageResource)
            return QString();
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        return pixel;
    }
};

} // namespace

TitleItem::TitleItem(QSizeF const& size, QTextDocument* document, QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    // The layout only measures on this picture; an empty size would give a device without resolution.
    , m_paintDevice(std::max(1, static_cast<int>(size.width())), std::max(1, static_cast<int>(size.height())),
          QImage::Format_ARGB32)
{
    registerCacheTypeMetaType();
    setDocument(document ? document : new TitleDocument(this));
    QTextDocument* const doc = this->document();
    connect(doc, &QTextDocument::contentsChanged, this, &TitleItem::contentsChangedHandler);

    applyCommonDPI(m_paintDevice);
    QAbstractTextDocumentLayout* const layout = doc->documentLayout();
    layout->setPaintDevice(&m_paintDevice);
    layout->setProperty("cursorWidth", 8);
    QGraphicsTextItem::setDefaultTextColor(Qt::gray);

    // Connected before any arc painter connects, so that the geometry change is announced before the arc
    // painter computes the new bounds.
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (m_arcPainter && !m_arcPainter->isPainting())
            prepareGeometryChange();
        invalidateCache();
        emit geometryChanged();
    });
    // A new layout (a new text width, font or highlighting) changes the drawing without changing the text.
    connect(layout, &QAbstractTextDocumentLayout::update, this, [this] { invalidateCache(); });

    setFlags(ItemIsFocusable | ItemIsMovable | ItemIsSelectable);
    setEditable(false);

    m_cachedDrawer = std::make_unique<CachedDrawer>([this](DrawContextText const& context) {
        QGraphicsTextItem::paint(context.painter, &context.option, context.widget);
    });
    connect(m_cachedDrawer.get(), &CachedDrawer::paintNeeded, this, [this] { update(); });

    setAcceptHoverEvents(true);
}

TitleItem::~TitleItem()
{
    // A document handed in may outlive the item: it must not keep measuring on the item's picture, nor
    // keep the arc painter's highlighter.
    m_arcPainter.reset();
    if (QTextDocument* doc = document()) {
        disconnect(doc, nullptr, this, nullptr);
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        disconnect(layout, nullptr, this, nullptr);
        if (layout->paintDevice() == &m_paintDevice)
            layout->setPaintDevice(nullptr);
    }
}

void TitleItem::contentsChangedHandler()
{
    // Painting on the arc re-highlights the document one character at a time: its look changes, its
    // contents do not.
    if (m_arcPainter && m_arcPainter->isPainting())
        return;
    if (m_arcPainter)
        prepareGeometryChange();
    m_edited = true;
    invalidateCache();
    updateCurrentCharFormat();
}

void TitleItem::invalidateCache()
{
    if (m_cachedDrawer)
        m_cachedDrawer->invalidate();
}

bool TitleItem::isEditable() const
{
    return textInteractionFlags() == Qt::TextEditorInteraction;
}

void TitleItem::setEditable(bool editable, QPointF const& position)
{
    bool const wasEditing = isEditable();
    bool const grant = editable && !m_readOnly;
    // The item switches between arc and straight bounds.
    if (m_arcPainter && grant != wasEditing)
        prepareGeometryChange();
    if (grant) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFocus(Qt::MouseFocusReason);
        setSelected(true);
        m_edited = false;
        // The text control places its cursor where a press lands.
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setPos(position);
        press.setScenePos(mapToScene(position));
        press.setButtonDownPos(Qt::LeftButton, position);
        press.setButtonDownScenePos(Qt::LeftButton, mapToScene(position));
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        QGraphicsTextItem::mousePressEvent(&press);
        updateCurrentCharFormat();
    } else {
        setTextInteractionFlags(Qt::NoTextInteraction);
        clearFocus();
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
        updateCurrentCharFormat();
    }
    if (m_arcPainter && wasEditing != isEditable())
        emit geometryChanged();
}

void TitleItem::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (!readOnly)
        setEditable(false);
}

bool TitleItem::isReadOnly() const
{
    return m_readOnly;
}

QTextCharFormat TitleItem::currentCharFormat() const
{
    QTextDocument* const doc = document();
    if (!doc)
        return QTextCharFormat();
    if (isEditable())
        return textCursor().charFormat();
    return QTextCursor(doc).charFormat();
}

void TitleItem::updateCurrentCharFormat()
{
    QTextCharFormat const format = currentCharFormat();
    if (format == m_currentFormat)
        return;
    m_currentFormat = format;
    emit currentCharFormatChanged(format);
}

void TitleItem::setAcceptRichText(bool accept)
{
    if (QObject* control = findTextControl(this))
        control->setProperty("acceptRichText", accept);
}

bool TitleItem::acceptRichText() const
{
    QObject const* control = findTextControl(this);
    return control ? control->property("acceptRichText").toBool() : true;
}

void TitleItem::setSize(QSizeF const& size)
{
    setTextWidth(size.width());
}

void TitleItem::setArcRadius(double radius)
{
    prepareGeometryChange();
    std::unique_ptr<ArcTextPainter> painter;
    if (ArcTextPainter::isRadiusValid(radius))
        painter = std::make_unique<ArcTextPainter>(document(), radius);
    m_arcPainter = std::move(painter);
    if (m_arcPainter) {
        connect(m_arcPainter.get(), &ArcTextPainter::geometryChanged, this, &TitleItem::geometryChanged);
        connect(m_arcPainter.get(), &ArcTextPainter::geometryChanged, this, [this] { update(); });
    }
    update();
}

double TitleItem::arcRadius() const
{
    return m_arcPainter ? m_arcPainter->arcRadius() : 0.0;
}

bool TitleItem::paintOnArcRequired() const
{
    if (!m_arcPainter || isEditable())
        return false;
    QTextCursor const cursor = textCursor();
    return cursor.isNull() || !cursor.hasSelection();
}

QRectF TitleItem::boundingRect() const
{
    if (paintOnArcRequired())
        return m_arcPainter->boundingRect();
    return QGraphicsTextItem::boundingRect();
}

void TitleItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    if (!painter || !option)
        return;
    if (paintOnArcRequired()) {
        m_arcPainter->paint(painter);
    } else {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        DrawContextText context(painter, boundingRect(), sceneTransform(), plain, widget);
        // The text cursor and a selection are drawn by the text control and change without any signal the
        // cache hears of.
        context.live = isEditable() || textCursor().hasSelection();
        m_cachedDrawer->paint(context);
    }
    if ((option->state & QStyle::State_MouseOver) && !(option->state & QStyle::State_Selected))
        DrawUtils::paintFrame(painter, boundingRect(), m_styling.data(), true);
}

CacheType TitleItem::cacheType() const
{
    return m_cachedDrawer->cacheType();
}

void TitleItem::setCacheType(CacheType type)
{
    m_cachedDrawer->setCacheType(type);
}

QString TitleItem::toHtmlEx() const
{
    return toHtml();
}

void TitleItem::setStylingObject(StylingObject* styling)
{
    m_styling = styling;
}

StylingObject* TitleItem::stylingObject() const
{
    return m_styling.data();
}

bool TitleItem::highlight() const
{
    return m_highlight;
}

void TitleItem::setDefaultTextColor(QColor const& color)
{
    QGraphicsTextItem::setDefaultTextColor(color);
    invalidateCache();
}

void TitleItem::setFont(QFont const& font)
{
    QGraphicsTextItem::setFont(font);
    invalidateCache();
}

void TitleItem::clearSelection()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

void TitleItem::setHighlight(bool highlight)
{
    m_highlight = highlight;
    if (!highlight)
        clearSelection();
    update();
}

void TitleItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mousePressEvent(event);
    updateCurrentCharFormat();
}

void TitleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseMoveEvent(event);
    updateCurrentCharFormat();
}

void TitleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !(flags() & ItemIsMovable))
        return;
    QPointF const shift = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    if (std::abs(shift.x()) > moveTolerance || std::abs(shift.y()) > moveTolerance)
        emit itemMoved();
}

void TitleItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    setEditable(true, event->pos());
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void TitleItem::keyPressEvent(QKeyEvent* event)
{
    QGraphicsTextItem::keyPressEvent(event);
    updateCurrentCharFormat();
}

void TitleItem::focusOutEvent(QFocusEvent* event)
{
    // A context menu or popup of the text keeps the edit going; so does the whole view losing focus.
    if (event->reason() != Qt::PopupFocusReason && scene() && scene()->hasFocus())
        setEditable(false);
    if (m_edited) {
        m_edited = false;
        emit contentEdited();
    }
    QGraphicsTextItem::focusOutEvent(event);
}

void TitleItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsTextItem::hoverEnterEvent(event);
    update();
}

void TitleItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsTextItem::hoverLeaveEvent(event);
    update();
}
