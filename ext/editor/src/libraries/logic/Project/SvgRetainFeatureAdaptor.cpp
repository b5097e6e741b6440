#include "Project/SvgRetainFeatureAdaptor.h"

#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class SvgRetainFeatureAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            if (object.attribute(QStringLiteral("type")) == QLatin1String("Overlay::Preset"))
                items += childElements(firstInside(object, QStringLiteral("items")));
        }
        return true;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        QString const oldName = QStringLiteral("gradient_solid_white");
        QString const newName = QStringLiteral("gradient_solid_white_retain");
        for (QDomElement const& item : items) {
            QDomElement text = firstInside(item, QStringLiteral("text"));
            QString value = text.attribute(QStringLiteral("value"));
            if (!value.contains(oldName))
                continue;
            value.replace(oldName, newName);
            text.setAttribute(QStringLiteral("value"), value);
        }
    }

    QList<QDomElement> items;
};

SvgRetainFeatureAdaptor::SvgRetainFeatureAdaptor()
    : d(std::make_unique<Impl>())
{ }

SvgRetainFeatureAdaptor::~SvgRetainFeatureAdaptor() = default;

void SvgRetainFeatureAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
