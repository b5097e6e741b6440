#include "Project/KeepAspectAdaptor.h"

#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

KeepAspectAdaptor::~KeepAspectAdaptor() = default;

void KeepAspectAdaptor::adapt(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive, false))
        return;
    for (QDomElement& object : allInside(archive, QStringLiteral("RootObject"))) {
        QString const type = object.attribute(QStringLiteral("type"));
        if (type == QLatin1String("TransformationEnvelope")) {
            QList<QDomElement> transformations {object.firstChildElement(QStringLiteral("defaultValue"))};
            for (QDomElement const& value : allInside(object, QStringLiteral("value"))) {
                if (value.attribute(QStringLiteral("type")) == QLatin1String("Transformation::Object"))
                    transformations.append(value);
            }
            for (QDomElement& transformation : transformations)
                transformation.removeChild(transformation.firstChildElement(QStringLiteral("aspect")));
        } else if (type == QLatin1String("Effect::PictureInPicture") || type == QLatin1String("Effect::Crop")) {
            object.removeChild(object.firstChildElement(QStringLiteral("keepAspect")));
        }
    }
}

} // namespace Project
