#include "gfxsvg/SvgItem.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QStringList>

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

} // namespace

class SvgItem::Impl
{
public:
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
};

SvgItem::SvgItem(QString const& svgText)
    : d(std::make_unique<Impl>())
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
}

void SvgItem::setOutlineColor(QColor const& color)
{
    if (d->valid)
        d->recolor(QStringLiteral("stroke"), color);
}

QString SvgItem::toSvgText() const
{
    return d->valid ? d->document.toString(-1) : d->original;
}
