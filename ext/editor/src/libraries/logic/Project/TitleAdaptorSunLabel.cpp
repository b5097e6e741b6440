#include "Project/TitleAdaptorSunLabel.h"

#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

TitleAdaptorSunLabel::~TitleAdaptorSunLabel() = default;

void TitleAdaptorSunLabel::adapt(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive))
        return;
    for (QDomElement const& preset : allInside(archive, QStringLiteral("RootObject"))) {
        if (preset.attribute(QStringLiteral("type")) != QLatin1String("Overlay::Preset"))
            continue;
        if (firstInside(preset, QStringLiteral("tag")).attribute(QStringLiteral("value")) != QLatin1String("SunLabel"))
            continue;
        // Items are placed by their index when read, so trading indexes trades places. A preset with
        // fewer than two items has nothing to trade.
        QList<QDomElement> items = allInside(preset, QStringLiteral("Item"));
        if (items.size() < 2)
            continue;
        items[0].setAttribute(QStringLiteral("index"), QStringLiteral("2"));
        items[1].setAttribute(QStringLiteral("index"), QStringLiteral("1"));
    }
}

} // namespace Project
