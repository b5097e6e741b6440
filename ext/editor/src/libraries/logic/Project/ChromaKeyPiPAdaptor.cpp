#include "Project/ChromaKeyPiPAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/DomUtils.h"

#include <QSet>

namespace Project {

using namespace Dom;

class ChromaKeyPiPAdaptor::Impl
{
public:
    void adapt(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Timeline::Clip"), QStringLiteral("Effect::ChromaKey")}))
            return;
        QSet<int> chromaKeyIds;
        for (QDomElement const& chromaKey : scan.ofType(QStringLiteral("Effect::ChromaKey"))) {
            chromaKeyIds.insert(chromaKey.attribute(QStringLiteral("objectId")).toInt());
            QDomElement const base
                = firstInside(firstInside(chromaKey, QStringLiteral("BaseOfObject")), QStringLiteral("BaseOfObject"));
            firstInside(base, QStringLiteral("uniqueId")).setAttribute(QStringLiteral("value"), QStringLiteral("15"));
        }
        for (QDomElement const& clip : scan.ofType(QStringLiteral("Timeline::Clip"))) {
            QDomElement effects = firstInside(clip, QStringLiteral("effects"));
            bool usesChromaKey = false;
            for (QDomElement const& item : allInside(effects, QStringLiteral("Item"))) {
                int const id = firstInside(item, QStringLiteral("Data")).attribute(QStringLiteral("value")).toInt();
                if (chromaKeyIds.contains(id)) {
                    usesChromaKey = true;
                    break;
                }
            }
            // One cutaway per clip, after all of its effects, however many chroma keys it has.
            if (usesChromaKey)
                appendObjectRef(document, effects, addEffectCutaway(document));
        }
    }

    qint64 addEffectCutaway(QDomDocument& document)
    {
        QDomElement effect = scan.addObject(document, QStringLiteral("Effect::Cutaway"));
        effect.appendChild(makeEffectBase(document, QStringLiteral("Effect::VideoEffect"),
            effect.attribute(QStringLiteral("objectId")), QStringLiteral("14"), QStringLiteral("effet_cutaway"),
            QStringLiteral("32769")));
        return intValue(effect, QStringLiteral("objectId"));
    }

    ArchiveScan scan;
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
