#include "Project/ChromaKeyPiPAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

#include <QSet>

namespace Project {

using namespace Dom;

class ChromaKeyPiPAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (type == QLatin1String("Predeclarator")) {
                predeclarations = firstInside(object, QStringLiteral("predeclarations"));
            } else if (type == QLatin1String("Timeline::Clip")) {
                clips.append(object);
            } else if (type == QLatin1String("Effect::ChromaKey")) {
                chromaKeys.append(object);
                chromaKeyIds.insert(object.attribute(QStringLiteral("objectId")).toInt());
            }
        }
        return takeMaxObjectId(document, lastId);
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement const& chromaKey : chromaKeys) {
            QDomElement const base
                = firstInside(firstInside(chromaKey, QStringLiteral("BaseOfObject")), QStringLiteral("BaseOfObject"));
            firstInside(base, QStringLiteral("uniqueId")).setAttribute(QStringLiteral("value"), QStringLiteral("15"));
        }
        for (QDomElement const& clip : clips) {
            QDomElement effects = firstInside(clip, QStringLiteral("effects"));
            bool usesChromaKey = false;
            for (QDomElement const& item : allInside(effects, QStringLiteral("Item"))) {
                int const id = firstInside(item, QStringLiteral("Data")).attribute(QStringLiteral("value")).toInt();
                if (chromaKeyIds.contains(id)) {
                    usesChromaKey = true;
                    break;
                }
            }
            if (!usesChromaKey)
                continue;
            // One cutaway per clip, after all of its effects, however many chroma keys it has.
            qint64 const size = intValue(effects, QStringLiteral("size"));
            effects.setAttribute(QStringLiteral("size"), QString::number(size + 1));
            qint64 const cutaway = addEffectCutaway(document);
            effects.appendChild(makeItem(document, size + 1,
                makeValue(document, QStringLiteral("Data"), QStringLiteral("ObjectRef"), QString::number(cutaway))));
        }
    }

    qint64 addEffectCutaway(QDomDocument& document)
    {
        qint64 const id = ++lastId;
        QString const idText = QString::number(id);
        QDomElement effect
            = makeObject(document, QStringLiteral("RootObject"), QStringLiteral("Effect::Cutaway"), idText);
        QDomElement video
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::VideoEffect"), idText);
        QDomElement base
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::Object"), idText);
        base.appendChild(makeValue(document, QStringLiteral("id"), QStringLiteral("uint32_t"), QStringLiteral("14")));
        base.appendChild(
            makeValue(document, QStringLiteral("tag"), QStringLiteral("String"), QStringLiteral("effet_cutaway")));
        base.appendChild(
            makeValue(document, QStringLiteral("uniqueId"), QStringLiteral("uint32_t"), QStringLiteral("32769")));
        base.appendChild(makeValue(document, QStringLiteral("description"), QStringLiteral("String"), QString()));
        video.appendChild(base);
        effect.appendChild(video);
        archive.appendChild(effect);
        Archive::addPredeclaration(predeclarations, document, QStringLiteral("Effect::Cutaway"), 0, lastId, id, {});
        return id;
    }

    QList<QDomElement> clips;
    QList<QDomElement> chromaKeys;
    QSet<int> chromaKeyIds;
    QDomElement predeclarations;
    QDomElement archive;
    qint64 lastId = 0;
};

ChromaKeyPiPAdaptor::ChromaKeyPiPAdaptor()
    : d(std::make_unique<Impl>())
{ }

ChromaKeyPiPAdaptor::~ChromaKeyPiPAdaptor() = default;

void ChromaKeyPiPAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
