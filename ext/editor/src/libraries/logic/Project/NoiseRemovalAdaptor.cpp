#include "Project/NoiseRemovalAdaptor.h"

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
        if (!findArchive(document, archive))
            return false;
        QSet<qint64> noiseIds;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (type == QLatin1String("Effect::AudioNoiseReduction")
                || type == QLatin1String("Effect::AudioNoiseGate")) {
                noiseObjects.append(object);
                noiseIds.insert(intValue(object, QStringLiteral("objectId")));
            } else if (type == QLatin1String("Predeclarator")) {
                predeclarations = firstInside(object, QStringLiteral("predeclarations"));
            }
        }
        for (QDomElement const& item : childElements(predeclarations, QStringLiteral("Item"))) {
            QDomElement const data = item.firstChildElement(QStringLiteral("Data"));
            if (noiseIds.contains(intValue(data.firstChildElement(QStringLiteral("oid")))))
                noiseRecords.append(data);
        }
        return !noiseObjects.isEmpty() && !noiseRecords.isEmpty();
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
            Archive::removeItemsFromList(predeclarations,
                [id](QDomElement& data) { return intValue(data.firstChildElement(QStringLiteral("poid"))) == id; });
        }
        for (QDomElement& object : noiseObjects) {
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
        QDomElement filter
            = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::AudioFilter"), id);
        QDomElement base = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::Object"), id);
        base.appendChild(makeValue(document, QStringLiteral("id"), QStringLiteral("uint32_t"), QStringLiteral("57")));
        base.appendChild(makeValue(
            document, QStringLiteral("tag"), QStringLiteral("String"), QStringLiteral("effect_noisesuppress")));
        base.appendChild(
            makeValue(document, QStringLiteral("uniqueId"), QStringLiteral("uint32_t"), QStringLiteral("32773")));
        base.appendChild(makeValue(document, QStringLiteral("description"), QStringLiteral("String"), QString()));
        filter.appendChild(base);
        effect.appendChild(filter);
        effect.appendChild(
            makeValue(document, QStringLiteral("levelPercent"), QStringLiteral("int32_t"), QStringLiteral("50")));
        return effect;
    }

    QDomElement archive;
    QDomElement predeclarations;
    QList<QDomElement> noiseObjects;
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
