#include "Project/TransposeEffectAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class TransposeEffectAdaptor::Impl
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
            QDomElement const angleField = firstInside(clip, QStringLiteral("angle"));
            int const angle = angleField.attribute(QStringLiteral("value")).toInt();
            clip.removeChild(angleField);
            if (angle % 360 == 0)
                continue;
            // Only video clips could be rotated; other kinds simply lose the field.
            if (intValue(firstInside(clip, QStringLiteral("type"))) != 1)
                continue;
            qint64 const effectId = addEffectTranspose(document, angle);
            QDomElement effects = firstInside(clip, QStringLiteral("effects"));
            qint64 const size = intValue(effects, QStringLiteral("size"));
            effects.setAttribute(QStringLiteral("size"), QString::number(size + 1));
            effects.appendChild(makeItem(document, size + 1,
                makeValue(document, QStringLiteral("Data"), QStringLiteral("ObjectRef"), QString::number(effectId))));
        }
    }

    qint64 addEffectTranspose(QDomDocument& document, int angle)
    {
        qint64 const id = ++lastId;
        QString const idText = QString::number(id);
        QDomElement effect
            = makeObject(document, QStringLiteral("RootObject"), QStringLiteral("Effect::Transpose"), idText);
        QDomElement video
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::VideoEffect"), idText);
        QDomElement base
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::Object"), idText);
        base.appendChild(makeValue(document, QStringLiteral("id"), QStringLiteral("uint32_t"), QStringLiteral("35")));
        base.appendChild(
            makeValue(document, QStringLiteral("tag"), QStringLiteral("String"), QStringLiteral("effect_transpose")));
        base.appendChild(
            makeValue(document, QStringLiteral("uniqueId"), QStringLiteral("uint32_t"), QStringLiteral("35")));
        base.appendChild(makeValue(document, QStringLiteral("description"), QStringLiteral("String"), QString()));
        video.appendChild(base);
        effect.appendChild(video);
        effect.appendChild(
            makeValue(document, QStringLiteral("angle"), QStringLiteral("int32_t"), QString::number(angle)));
        archive.appendChild(effect);
        Archive::addPredeclaration(predeclarations, document, QStringLiteral("Effect::Transpose"), 0, lastId, id, {});
        return id;
    }

    QList<QDomElement> clips;
    QDomElement predeclarations;
    QDomElement archive;
    qint64 lastId = 0;
};

TransposeEffectAdaptor::TransposeEffectAdaptor()
    : d(std::make_unique<Impl>())
{ }

TransposeEffectAdaptor::~TransposeEffectAdaptor() = default;

void TransposeEffectAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
