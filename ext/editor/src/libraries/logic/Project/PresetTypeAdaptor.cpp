#include "Project/PresetTypeAdaptor.h"

#include "Project/DomUtils.h"

#include <gfxsvg/SvgItem.h>

#include <QColor>

using namespace Project::Dom;

PresetTypeAdaptor::~PresetTypeAdaptor() = default;

void PresetTypeAdaptor::adapt(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive, false))
        return;
    for (QDomElement& preset : allInside(archive, QStringLiteral("RootObject"))) {
        if (preset.attribute(QStringLiteral("type")) != QLatin1String("Overlay::Preset"))
            continue;
        int presetType = 1;
        for (QDomElement const& item :
            allInside(firstInside(preset, QStringLiteral("items")), QStringLiteral("Item"))) {
            QDomElement data = item.firstChildElement(QStringLiteral("Data"));
            QDomElement type = data.firstChildElement(QStringLiteral("type"));
            qint64 const itemType = intValue(type);
            int features = 0;
            if (itemType == 3) {
                // The old third kind is a text item with a feature flag now.
                type.setAttribute(QStringLiteral("value"), QStringLiteral("2"));
                features = 1;
                presetType = 2;
            } else if (itemType == 2) {
                // A text item's outline colour now lives in its SVG text.
                QDomElement color
                    = data.firstChildElement(QStringLiteral("outline")).firstChildElement(QStringLiteral("color"));
                uint const rgba = color.attribute(QStringLiteral("value")).toUInt();
                color.setAttribute(QStringLiteral("value"), QStringLiteral("0"));
                QColor const colour = QColor::fromRgba(rgba);
                QDomElement text = firstInside(data, QStringLiteral("text"));
                SvgItem svg(text.attribute(QStringLiteral("value")));
                svg.setFillColor(colour);
                svg.setOutlineColor(colour);
                text.setAttribute(QStringLiteral("value"), svg.toSvgText());
            }
            data.appendChild(
                makeValue(document, QStringLiteral("features"), QStringLiteral("int32_t"), QString::number(features)));
        }
        preset.appendChild(
            makeValue(document, QStringLiteral("type"), QStringLiteral("int32_t"), QString::number(presetType)));
    }
}
