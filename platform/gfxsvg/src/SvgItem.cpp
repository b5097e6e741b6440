#include "gfxsvg/SvgItem.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/ItemMoves.h>
#include <gfxdecor/StylingObject.h>

#include <QDomDocument>
#include <QDomElement>
#include <QGraphicsSceneMouseEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>
#include <optional>

namespace {

QList<QDomElement> allElements(QDomElement const& root)
{
    QList<QDomElement> found {root};
    for (int i = 0; i < found.size(); ++i) {
        for (QDomElement child = found[i].firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            found.append(child);
    }
    return found;
}

QString opacityText(QColor const& color)
{
    return QString::number(color.alphaF(), 'g', 4);
}

// Rewrites "name:..." and "name-opacity:..." in a style attribute; true when the style paints name.
bool restyle(QDomElement& element, QString const& name, QColor const& color)
{
    if (!element.hasAttribute(QStringLiteral("style")))
        return false;
    QStringList parts = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'));
    bool painted = false;
    bool hasOpacity = false;
    for (QString& part : parts) {
        int const colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QString const property = part.left(colon).trimmed();
        QString const value = part.mid(colon + 1).trimmed();
        if (property == name && value != QLatin1String("none")) {
            part = name + QLatin1Char(':') + color.name(QColor::HexRgb);
            painted = true;
        } else if (property == name + QLatin1String("-opacity")) {
            part = property + QLatin1Char(':') + opacityText(color);
            hasOpacity = true;
        }
    }
    if (painted && !hasOpacity)
        parts.append(name + QLatin1String("-opacity:") + opacityText(color));
    if (painted)
        element.setAttribute(QStringLiteral("style"), parts.join(QLatin1Char(';')));
    return painted;
}

std::optional<QString> styleProperty(QDomElement const& element, QString const& name)
{
    if (!element.hasAttribute(QStringLiteral("style")))
        return std::nullopt;
    QStringList const parts = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'));
    for (QString const& part : parts) {
        int const colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0 && part.left(colon).trimmed() == name)
            return part.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

// The value of a style property, or else of the attribute of that name.
std::optional<QString> styleValue(QDomElement const& element, QString const& name)
{
    if (std::optional<QString> const value = styleProperty(element, name))
        return value;
    if (element.hasAttribute(name))
        return element.attribute(name).trimmed();
    return std::nullopt;
}

// Sets a style property in the style attribute, replacing or appending it.
void setStyleProperty(QDomElement& element, QString const& property, QString const& value)
{
    QStringList parts = element.attribute(QStringLiteral("style")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool found = false;
    for (QString& part : parts) {
        int const colon = part.indexOf(QLatin1Char(':'));
        if (colon >= 0 && part.left(colon).trimmed() == property) {
            part = property + QLatin1Char(':') + value;
            found = true;
        }
    }
    if (!found)
        parts.append(property + QLatin1Char(':') + value);
    element.setAttribute(QStringLiteral("style"), parts.join(QLatin1Char(';')));
}

// Sets `property` wherever `paint` is painted: in the style when the style paints it, on the attribute
// when the attribute does.
void setWherePainted(QList<QDomElement> elements, QString const& paint, QString const& property, QString const& value)
{
    for (QDomElement& element : elements) {
        if (std::optional<QString> const inStyle = styleProperty(element, paint)) {
            if (*inStyle != QLatin1String("none"))
                setStyleProperty(element, property, value);
        } else if (element.hasAttribute(paint) && element.attribute(paint).trimmed() != QLatin1String("none")) {
            element.setAttribute(property, value);
        }
    }
}

// 0 to 255 from an opacity written as a fraction or a percentage.
int opacityValue(std::optional<QString> const& text)
{
    if (!text)
        return 255;
    QString value = *text;
    double scale = 1.0;
    if (value.endsWith(QLatin1Char('%'))) {
        value.chop(1);
        scale = 0.01;
    }
    bool ok = false;
    double const opacity = value.toDouble(&ok) * scale;
    if (!ok || !std::isfinite(opacity))
        return 255;
    return qBound(0, qRound(opacity * 255.0), 255);
}

QString opacityText(int opacity)
{
    return QString::number(qBound(0, opacity, 255) / 255.0, 'g', 4);
}

bool isAnimation(QDomElement const& element)
{
    QString const name = element.tagName();
    return name == QLatin1String("animate") || name == QLatin1String("animateTransform")
        || name == QLatin1String("animateColor") || name == QLatin1String("animateMotion")
        || name == QLatin1String("set");
}

// A clock value in milliseconds ("2s", "150ms", "1.5"; seconds without a unit); nothing for event or
// "indefinite" begins, which stay as written.
std::optional<double> clockValue(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return 0.0;
    double unit = 1000.0;
    if (text.endsWith(QLatin1String("ms"))) {
        unit = 1.0;
        text.chop(2);
    } else if (text.endsWith(QLatin1Char('s'))) {
        text.chop(1);
    }
    bool ok = false;
    double const value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value * unit;
}

} // namespace

class SvgItem::Impl
{
public:
    // The renderer's animations start on their first drawing, so the document is loaded with every
    // animation begun `time` earlier: the first drawing then shows the document at `time`.
    QByteArray documentAt(double time) const
    {
        if (time <= 0.0)
            return document.toByteArray(-1);
        QDomDocument shifted = document.cloneNode(true).toDocument();
        for (QDomElement& element : allElements(shifted.documentElement())) {
            if (!isAnimation(element))
                continue;
            std::optional<double> const begin = clockValue(element.attribute(QStringLiteral("begin")));
            if (begin)
                element.setAttribute(
                    QStringLiteral("begin"), QString::number(*begin - time, 'f', 3) + QStringLiteral("ms"));
        }
        return shifted.toByteArray(-1);
    }

    // The document time of the item's current time.
    double documentTime() const
    {
        int const shown = duration > 0 ? qBound(0, currentTime, duration) : qMax(0, currentTime);
        return shown * speed;
    }

    QSvgRenderer* renderer()
    {
        if (!valid)
            return nullptr;
        double const time = animated ? documentTime() : 0.0;
        if (!svg || (animated && time != loadedTime)) {
            if (!svg) {
                svg = std::make_unique<QSvgRenderer>();
                // No timer of its own: the shown time only comes through setCurrentTime.
                svg->setFramesPerSecond(0);
            }
            svg->load(documentAt(time));
            animated = svg->animated();
            loadedTime = time;
        }
        return svg.get();
    }

    // Sets name (a painting property) on every element that paints it; false when none does.
    bool recolor(QString const& name, QColor const& color)
    {
        bool painted = false;
        for (QDomElement& element : allElements(document.documentElement())) {
            if (restyle(element, name, color))
                painted = true;
            if (element.hasAttribute(name) && element.attribute(name).trimmed() != QLatin1String("none")) {
                element.setAttribute(name, color.name(QColor::HexRgb));
                element.setAttribute(name + QLatin1String("-opacity"), opacityText(color));
                painted = true;
            }
        }
        return painted;
    }

    QString original;
    QDomDocument document;
    bool valid = false;

    int duration = 0;
    double speed = 1.0;
    int currentTime = 0;
    // Until the first load shows otherwise, a document may animate.
    bool animated = true;
    double loadedTime = -1.0;
    std::unique_ptr<QSvgRenderer> svg;
    // Measured on the unshifted document, which the drawn one is not once a time is shown.
    std::optional<int> documentDuration;
    QPointer<StylingObject> styling;

    // The first element that paints `name`, null when none does.
    QDomElement firstPainting(QString const& name) const
    {
        for (QDomElement const& element : allElements(document.documentElement())) {
            std::optional<QString> const value = styleValue(element, name);
            if (value && *value != QLatin1String("none") && QColor(*value).isValid())
                return element;
        }
        return QDomElement();
    }

    QString pointId(int index) const { return QStringLiteral("adjust-%1").arg(index + 1); }

    QDomElement pointElement(int index) const
    {
        if (!valid || index < 0)
            return QDomElement();
        QString const id = pointId(index);
        for (QDomElement const& element : allElements(document.documentElement())) {
            if (element.attribute(QStringLiteral("id")) == id)
                return element;
        }
        return QDomElement();
    }

    // From the document's user space to item coordinates: the view box stretched over the item's bounds.
    QTransform viewToItem(QSvgRenderer const& svg) const
    {
        QRectF const view = svg.viewBoxF();
        QSizeF const size = svg.defaultSize();
        if (view.isEmpty() || size.isEmpty())
            return QTransform();
        return QTransform::fromTranslate(-view.x(), -view.y())
            * QTransform::fromScale(size.width() / view.width(), size.height() / view.height());
    }

    // From the coordinates an element's transform maps into (its parent's) to item coordinates.
    QTransform parentToItem(QSvgRenderer const& svg, QString const& id) const
    {
        return svg.transformForElement(id) * viewToItem(svg);
    }
};

SvgItem::SvgItem(QString const& svgText, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , d(std::make_unique<Impl>())
{
    d->original = svgText;
    d->valid
        = d->document.setContent(svgText, false) && d->document.documentElement().tagName() == QLatin1String("svg");
}

SvgItem::~SvgItem() = default;

void SvgItem::setFillColor(QColor const& color)
{
    if (!d->valid)
        return;
    // Shapes without a fill of their own inherit the document element's.
    if (!d->recolor(QStringLiteral("fill"), color)) {
        QDomElement root = d->document.documentElement();
        root.setAttribute(QStringLiteral("fill"), color.name(QColor::HexRgb));
        root.setAttribute(QStringLiteral("fill-opacity"), opacityText(color));
    }
    invalidate();
}

void SvgItem::setOutlineColor(QColor const& color)
{
    if (!d->valid)
        return;
    d->recolor(QStringLiteral("stroke"), color);
    invalidate();
}

QColor SvgItem::fillColor() const
{
    QDomElement const element = d->firstPainting(QStringLiteral("fill"));
    if (element.isNull())
        return QColor(Qt::black);
    QColor color(*styleValue(element, QStringLiteral("fill")));
    color.setAlpha(255);
    return color;
}

QColor SvgItem::outlineColor() const
{
    QDomElement const element = d->firstPainting(QStringLiteral("stroke"));
    if (element.isNull())
        return QColor(Qt::black);
    QColor color(*styleValue(element, QStringLiteral("stroke")));
    color.setAlpha(255);
    return color;
}

int SvgItem::fillOpacity() const
{
    QDomElement const element = d->firstPainting(QStringLiteral("fill"));
    return element.isNull() ? 255 : opacityValue(styleValue(element, QStringLiteral("fill-opacity")));
}

int SvgItem::outlineOpacity() const
{
    QDomElement const element = d->firstPainting(QStringLiteral("stroke"));
    return element.isNull() ? 255 : opacityValue(styleValue(element, QStringLiteral("stroke-opacity")));
}

int SvgItem::outlineWidth() const
{
    QDomElement const element = d->firstPainting(QStringLiteral("stroke"));
    if (element.isNull())
        return 0;
    std::optional<QString> text = styleValue(element, QStringLiteral("stroke-width"));
    if (!text)
        return 1; // the SVG default
    QString value = *text;
    if (value.endsWith(QLatin1String("px")))
        value.chop(2);
    bool ok = false;
    double const width = value.toDouble(&ok);
    return ok && std::isfinite(width) ? qMax(0, qRound(width)) : 1;
}

void SvgItem::setFillOpacity(int opacity)
{
    if (!d->valid)
        return;
    setWherePainted(allElements(d->document.documentElement()), QStringLiteral("fill"), QStringLiteral("fill-opacity"),
        opacityText(opacity));
    invalidate();
}

void SvgItem::setOutlineOpacity(int opacity)
{
    if (!d->valid)
        return;
    setWherePainted(allElements(d->document.documentElement()), QStringLiteral("stroke"),
        QStringLiteral("stroke-opacity"), opacityText(opacity));
    invalidate();
}

void SvgItem::setOutlineWidth(int width)
{
    if (!d->valid)
        return;
    setWherePainted(allElements(d->document.documentElement()), QStringLiteral("stroke"),
        QStringLiteral("stroke-width"), QString::number(qMax(0, width)));
    invalidate();
}

QString SvgItem::toSvgText() const
{
    return d->valid ? d->document.toString(-1) : d->original;
}

void SvgItem::setDuration(int duration)
{
    d->duration = qMax(0, duration);
    update();
}

int SvgItem::duration() const
{
    return d->duration;
}

void SvgItem::setAnimationSpeed(double speed)
{
    d->speed = speed > 0.0 && std::isfinite(speed) ? speed : 1.0;
    update();
}

double SvgItem::animationSpeed() const
{
    return d->speed;
}

int SvgItem::currentTime() const
{
    return d->currentTime;
}

int SvgItem::documentDuration() const
{
    if (!d->valid)
        return 0;
    if (!d->documentDuration) {
        QSvgRenderer svg;
        svg.setFramesPerSecond(0);
        svg.load(d->document.toByteArray(-1));
        d->documentDuration = svg.isValid() ? svg.animationDuration() : 0;
    }
    return *d->documentDuration;
}

int SvgItem::documentFullViewTime() const
{
    if (!d->valid)
        return 0;
    QDomElement const root = d->document.documentElement();
    QString const attribute = QStringLiteral("data-full-view");
    if (root.hasAttribute(attribute)) {
        std::optional<double> const time = clockValue(root.attribute(attribute));
        if (time && *time >= 0.0 && *time < 1e9)
            return qRound(*time);
    }
    return documentDuration();
}

int SvgItem::adjustablePointCount() const
{
    int count = 0;
    while (!d->pointElement(count).isNull())
        ++count;
    return count;
}

QRectF SvgItem::adjustablePointBounds(int index) const
{
    if (d->pointElement(index).isNull())
        return QRectF();
    return boundingRect();
}

QPointF SvgItem::adjustablePoint(int index) const
{
    if (d->pointElement(index).isNull())
        return QPointF();
    QSvgRenderer* svg = d->renderer();
    if (!svg || !svg->isValid())
        return QPointF();
    QString const id = d->pointId(index);
    return d->parentToItem(*svg, id).map(svg->boundsOnElement(id).center());
}

void SvgItem::setAdjustablePoint(int index, QPointF const& position)
{
    QDomElement element = d->pointElement(index);
    QSvgRenderer* svg = element.isNull() ? nullptr : d->renderer();
    if (!svg || !svg->isValid())
        return;
    QString const id = d->pointId(index);
    bool invertible = false;
    QTransform const itemToParent = d->parentToItem(*svg, id).inverted(&invertible);
    if (!invertible)
        return;
    QPointF const shift = itemToParent.map(position) - itemToParent.map(adjustablePoint(index));
    if (shift.isNull())
        return;

    // The move comes after the element's own transformation; a move made earlier takes this one in.
    QRegularExpression const leadingMove(
        QStringLiteral("^\\s*translate\\(\\s*([-+0-9.eE]+)(?:\\s*,\\s*|\\s+)([-+0-9.eE]+)\\s*\\)\\s*"));
    QString rest = element.attribute(QStringLiteral("transform"));
    QPointF move = shift;
    QRegularExpressionMatch const match = leadingMove.match(rest);
    if (match.hasMatch()) {
        move += QPointF(match.captured(1).toDouble(), match.captured(2).toDouble());
        rest = rest.mid(match.capturedLength());
    }
    QString transform = QStringLiteral("translate(%1 %2)")
                            .arg(QString::number(move.x(), 'g', 10), QString::number(move.y(), 'g', 10));
    if (!rest.trimmed().isEmpty())
        transform += QLatin1Char(' ') + rest.trimmed();
    element.setAttribute(QStringLiteral("transform"), transform);
    invalidate();
}

void SvgItem::setStylingObject(StylingObject* styling)
{
    d->styling = styling;
    setAcceptHoverEvents(styling != nullptr);
    update();
}

StylingObject* SvgItem::stylingObject() const
{
    return d->styling.data();
}

void SvgItem::invalidate()
{
    d->svg.reset();
    d->animated = true;
    d->loadedTime = -1.0;
    update();
}

QRectF SvgItem::boundingRect() const
{
    QSvgRenderer* svg = d->renderer();
    if (!svg || !svg->isValid())
        return QRectF();
    return QRectF(QPointF(0, 0), svg->defaultSize());
}

void SvgItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    QSvgRenderer* svg = d->renderer();
    if (!svg || !svg->isValid())
        return;
    svg->render(painter, boundingRect());
    if (d->styling && option && (option->state & QStyle::State_MouseOver) && !(option->state & QStyle::State_Selected))
        DrawUtils::paintFrame(painter, boundingRect(), d->styling.data(), true);
}

void SvgItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    update();
}

void SvgItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    update();
}

void SvgItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (ItemMoves::releaseEndsMove(*this, *event))
        emit itemMoved();
}

void SvgItem::setCurrentTime(int time)
{
    if (time == d->currentTime)
        return;
    d->currentTime = time;
    if (d->animated)
        update();
}
