#include "Project/NoiseRemovalAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

#include <QSet>

namespace Project {

using namespace Dom;

class NoiseRemovalAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!scan.read(document,
                {QStringLiteral("Effect::AudioNoiseReduction"), QStringLiteral("Effect::AudioNoiseGate")}, false))
            return false;
        QSet<qint64> noiseIds;
        for (QDomElement const& object : scan.objects)
            noiseIds.insert(intValue(object, QStringLiteral("objectId")));
        for (QDomElement const& item : childElements(scan.predeclarations, QStringLiteral("Item"))) {
            QDomElement const data = item.firstChildElement(QStringLiteral("Data"));
            if (noiseIds.contains(intValue(data.firstChildElement(QStringLiteral("oid")))))
                noiseRecords.append(data);
        }
        return !scan.objects.isEmpty() && !noiseRecords.isEmpty();
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        QSet<qint64> converted;
        for (QDomElement& record : noiseRecords) {
            record.firstChildElement(QStringLiteral("typeName"))
                .setAttribute(QStringLiteral("value"), QStringLiteral("Effect::AudioNoiseSuppress"));
            record.removeChild(record.firstChildElement(QStringLiteral("refs")));
            QDomElement refs = document.createElement(QStringLiteral("refs"));
            refs.setAttribute(QStringLiteral("type"), QStringLiteral("Array"));
            refs.setAttribute(QStringLiteral("size"), QStringLiteral("0"));
            record.appendChild(refs);
            converted.insert(intValue(record.firstChildElement(QStringLiteral("oid"))));
        }
        // What the old objects held by value goes with them.
        for (qint64 const id : converted) {
            Archive::removeItemsFromList(scan.predeclarations,
                [id](QDomElement& data) { return intValue(data.firstChildElement(QStringLiteral("poid"))) == id; });
        }
        for (QDomElement& object : scan.objects) {
            QString const id = QString::number(intValue(object, QStringLiteral("objectId")));
            QDomNode parent = object.parentNode();
            parent.removeChild(object);
            parent.appendChild(makeSuppression(document, id));
        }
    }

    // A noise-suppression effect with the editor's defaults, under the old object's id so that
    // every reference to it stays valid.
    static QDomElement makeSuppression(QDomDocument& document, QString const& id)
    {
        QDomElement effect
            = makeObject(document, QStringLiteral("RootObject"), QStringLiteral("Effect::AudioNoiseSuppress"), id);
        effect.appendChild(makeEffectBase(document, QStringLiteral("Effect::AudioFilter"), id, QStringLiteral("57"),
            QStringLiteral("effect_noisesuppress"), QStringLiteral("32773")));
        effect.appendChild(
            makeValue(document, QStringLiteral("levelPercent"), QStringLiteral("int32_t"), QStringLiteral("50")));
        return effect;
    }

    ArchiveScan scan;
    QList<QDomElement> noiseRecords;
};

NoiseRemovalAdaptor::NoiseRemovalAdaptor()
    : d(std::make_unique<Impl>())
{ }

NoiseRemovalAdaptor::~NoiseRemovalAdaptor() = default;

void NoiseRemovalAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
