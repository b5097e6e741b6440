#include "Project/ClipPreviewAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class ClipPreviewAdaptor::Impl
{
public:
    void adapt(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Timeline::Clip")}))
            return;
        for (QDomElement& clip : scan.objects) {
            QDomElement const preview = firstInside(clip, QStringLiteral("preview"));
            QString const reference = preview.attribute(QStringLiteral("ref"));
            clip.removeChild(preview);
            qint64 const id = reference == QLatin1String("empty") ? 0 : addStaticPreview(document, reference);
            clip.appendChild(
                makeValue(document, QStringLiteral("preview"), QStringLiteral("ObjectRef"), QString::number(id)));
        }
    }

    qint64 addStaticPreview(QDomDocument& document, QString const& reference)
    {
        QDomElement object = scan.addObject(document, QStringLiteral("StaticPreview::ImageObject"));
        QString const idText = object.attribute(QStringLiteral("objectId"));
        QDomElement base
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("StaticPreview::Object"), idText);
        base.appendChild(makeValue(document, QStringLiteral("type"), QStringLiteral("int32_t"), QStringLiteral("1")));
        object.appendChild(base);
        QDomElement image = document.createElement(QStringLiteral("image"));
        image.setAttribute(QStringLiteral("type"), QStringLiteral("ImageRef"));
        image.setAttribute(QStringLiteral("ref"), reference);
        object.appendChild(image);
        return intValue(object, QStringLiteral("objectId"));
    }

    ArchiveScan scan;
};

ClipPreviewAdaptor::ClipPreviewAdaptor()
    : d(std::make_unique<Impl>())
{ }

ClipPreviewAdaptor::~ClipPreviewAdaptor() = default;

void ClipPreviewAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
