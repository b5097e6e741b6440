#include "Project/ClipPreviewAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class ClipPreviewAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (type == QLatin1String("Predeclarator"))
                predeclarations = firstInside(object, QStringLiteral("predeclarations"));
            else if (type == QLatin1String("Timeline::Clip"))
                clips.append(object);
        }
        return takeMaxObjectId(document, lastId);
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement& clip : clips) {
            QDomElement const preview = firstInside(clip, QStringLiteral("preview"));
            QString const reference = preview.attribute(QStringLiteral("ref"));
            clip.removeChild(preview);
            qint64 const id = reference == QLatin1String("empty") ? 0 : addStaticPreivew(document, reference);
            clip.appendChild(
                makeValue(document, QStringLiteral("preview"), QStringLiteral("ObjectRef"), QString::number(id)));
        }
    }

    qint64 addStaticPreivew(QDomDocument& document, QString const& reference)
    {
        qint64 const id = ++lastId;
        QString const idText = QString::number(id);
        QDomElement object
            = makeObject(document, QStringLiteral("RootObject"), QStringLiteral("StaticPreview::ImageObject"), idText);
        QDomElement base
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("StaticPreview::Object"), idText);
        base.appendChild(makeValue(document, QStringLiteral("type"), QStringLiteral("int32_t"), QStringLiteral("1")));
        object.appendChild(base);
        QDomElement image = document.createElement(QStringLiteral("image"));
        image.setAttribute(QStringLiteral("type"), QStringLiteral("ImageRef"));
        image.setAttribute(QStringLiteral("ref"), reference);
        object.appendChild(image);
        archive.appendChild(object);
        Archive::addPredeclaration(
            predeclarations, document, QStringLiteral("StaticPreview::ImageObject"), 0, lastId, id, {});
        return id;
    }

    QList<QDomElement> clips;
    QDomElement predeclarations;
    QDomElement archive;
    qint64 lastId = 0;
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
