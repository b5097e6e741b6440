#include "gfxsvg/SvgItem.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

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
    QSvgRenderer* svg = d->renderer();
    return svg ? svg->animationDuration() : 0;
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
}

void SvgItem::setCurrentTime(int time)
{
    if (time == d->currentTime)
        return;
    d->currentTime = time;
    if (d->animated)
        update();
}
