#include "Project/PanZoomAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace Project {

using namespace Dom;

namespace {

// The motion of one old effect: key values ordered by step, each a matrix at opacity 100. The
// envelope's default value is the identity at opacity 100.
struct Envelope
{
    struct Key
    {
        double step;
        Types::Transform matrix;
    };

    // Inserted before the first key whose step is not smaller, as the model's envelope does.
    void addKeyValue(double step, Types::Transform const& matrix)
    {
        auto const at = std::lower_bound(
            keys.begin(), keys.end(), step, [](Key const& key, double value) { return key.step < value; });
        keys.insert(at, Key {step, matrix});
    }

    std::vector<Key> keys;
};

struct Timing
{
    qint64 sourceDuration = 0;
    qint64 sourcePosition = 0;
    qint64 duration = 0;
};

} // namespace

class PanZoomAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!scan.read(document,
                {QStringLiteral("Effect::Zoom"), QStringLiteral("Effect::PanAndZoom"), QStringLiteral("Timeline::Clip"),
                    QStringLiteral("Timeline::Object")},
                false))
            return false;
        zoomEffects = scan.ofType(QStringLiteral("Effect::Zoom"));
        panZoomEffects = scan.ofType(QStringLiteral("Effect::PanAndZoom"));
        clips = scan.ofType(QStringLiteral("Timeline::Clip"));
        for (QDomElement& timeline : scan.ofType(QStringLiteral("Timeline::Object")))
            parseClipTimings(timeline);
        for (QDomElement const& effect : zoomEffects + panZoomEffects) {
            qint64 const id = intValue(effect, QStringLiteral("objectId"));
            removedIds.insert(id);
            effectIds.insert(id);
        }
        // An entry comes before the entries of what its object holds by value, so one pass finds
        // everything held under an old effect, however deep.
        for (QDomElement const& item : childElements(scan.predeclarations, QStringLiteral("Item"))) {
            QDomElement const data = item.firstChildElement(QStringLiteral("Data"));
            if (!removedIds.contains(intValue(data.firstChildElement(QStringLiteral("oid")))))
                continue;
            for (QDomElement const& ref :
                childElements(data.firstChildElement(QStringLiteral("refs")), QStringLiteral("Item")))
                removedIds.insert(intValue(ref.firstChildElement(QStringLiteral("Data"))));
        }
        for (QDomElement& effect : zoomEffects + panZoomEffects)
            transformEffect(effect);
        // Taken before anything is removed, so new ids stay above every old one.
        return takeMaxObjectId(document, scan.lastId);
    }

    void parseClipTimings(QDomElement& timeline)
    {
        for (QDomElement const& item :
            allInside(timeline.firstChildElement(QStringLiteral("clips")), QStringLiteral("Item"))) {
            qint64 const clipId = intValue(item.firstChildElement(QStringLiteral("Key")));
            QDomElement const value = item.firstChildElement(QStringLiteral("Value"));
            Timing timing;
            timing.sourceDuration = intValue(value.firstChildElement(QStringLiteral("sourceDuration")));
            timing.sourcePosition = intValue(value.firstChildElement(QStringLiteral("sourcePosition")));
            timing.duration = intValue(value.firstChildElement(QStringLiteral("duration")));
            timings[clipId] = timing;
        }
    }

    void transformEffect(QDomElement& effect)
    {
        Envelope envelope;
        Types::Transform const identity;
        if (effect.attribute(QStringLiteral("type")) == QLatin1String("Effect::Zoom")) {
            double const partIn = realValue(effect.firstChildElement(QStringLiteral("partIn")));
            double const partOut = realValue(effect.firstChildElement(QStringLiteral("partOut")));
            QDomElement rect = effect.firstChildElement(QStringLiteral("rect"));
            Types::Transform const zoom = rect2matrix(rect);
            if (partIn > 0) {
                envelope.addKeyValue(0, identity);
                envelope.addKeyValue(partIn, zoom);
            }
            if (partOut > 0) {
                envelope.addKeyValue(1 - partOut, zoom);
                envelope.addKeyValue(1, identity);
            }
        } else {
            QDomElement rectIn = effect.firstChildElement(QStringLiteral("rectIn"));
            QDomElement rectOut = effect.firstChildElement(QStringLiteral("rectOut"));
            envelope.addKeyValue(0, rect2matrix(rectIn));
            envelope.addKeyValue(1, rect2matrix(rectOut));
        }
        envelopes[intValue(effect, QStringLiteral("objectId"))] = envelope;
    }

    // The old rectangles were as high as they were wide in frame units; their top edge plays no part.
    Types::Transform rect2matrix(QDomElement& rect)
    {
        double const left = realValue(rect.firstChildElement(QStringLiteral("left")));
        double const right = realValue(rect.firstChildElement(QStringLiteral("right")));
        double const bottom = realValue(rect.firstChildElement(QStringLiteral("bottom")));
        double const w = right - left;
        Types::Transform matrix;
        if (std::fabs(w) <= 1e-12)
            return matrix;
        matrix.m11 = 1 / w;
        matrix.m22 = 1 / w;
        matrix.m31 = -(right - w * 0.5 - 0.5) / w;
        matrix.m32 = -(bottom - w * 0.5 - 0.5) / w;
        return matrix;
    }

    void rescaleEnvelope(qint64 clipId, qint64 effectId)
    {
        Timing const timing = timings[clipId];
        double offset = double(timing.sourcePosition) / double(timing.sourceDuration);
        double scale = double(timing.duration) / double(timing.sourceDuration);
        // Without a source duration there is nothing to measure against: the steps stay as they were.
        if (timing.sourceDuration == 0 || !std::isfinite(offset) || !std::isfinite(scale)) {
            offset = 0;
            scale = 1;
        }
        Envelope rescaled;
        for (Envelope::Key const& key : envelopes[effectId].keys)
            rescaled.keys.push_back(Envelope::Key {key.step * scale + offset, key.matrix});
        envelopes[effectId] = rescaled;
    }

    QDomElement transformation(
        QDomDocument& document, QString const& name, qint64 id, qint64 matrixId, Types::Transform const& matrix)
    {
        QDomElement element = makeObject(document, name, QStringLiteral("Transformation::Object"), QString::number(id));
        QDomElement field = Archive::value2element<Types::Transform>(document, matrix, matrixId);
        field.setTagName(QStringLiteral("matrix"));
        element.appendChild(field);
        element.appendChild(
            makeValue(document, QStringLiteral("opacity"), QStringLiteral("int32_t"), QStringLiteral("100")));
        element.appendChild(makeValue(document, QStringLiteral("aspect"), QStringLiteral("bool"), QStringLiteral("1")));
        return element;
    }

    qint64 addEnvelope(QDomDocument& document, qint64 effectId)
    {
        Envelope const& envelope = envelopes[effectId];
        int const count = static_cast<int>(envelope.keys.size());

        qint64 const envelopeId = ++scan.lastId;
        QDomElement keyValues = document.createElement(QStringLiteral("keyValues"));
        keyValues.setAttribute(QStringLiteral("type"), QStringLiteral("Array"));
        keyValues.setAttribute(QStringLiteral("size"), QString::number(count));
        QList<qint64> keyIds;
        for (int i = 0; i < count; ++i) {
            qint64 const keyId = ++scan.lastId;
            scan.lastId += 2;
            keyIds.append(keyId);
            Envelope::Key const& key = envelope.keys[static_cast<std::size_t>(i)];
            QDomElement data = makeObject(document, QStringLiteral("Data"),
                QStringLiteral("AnimationTransformationKeyValue"), QString::number(keyId));
            data.appendChild(makeReal(document, QStringLiteral("step"), key.step, 'f', 4));
            data.appendChild(transformation(document, QStringLiteral("value"), keyId + 1, keyId + 2, key.matrix));
            keyValues.appendChild(makeItem(document, i + 1, data));
        }
        qint64 const defaultId = ++scan.lastId;
        ++scan.lastId;
        QDomElement const defaultValue
            = transformation(document, QStringLiteral("defaultValue"), defaultId, defaultId + 1, Types::Transform());

        Archive::addPredeclaration(scan.predeclarations, document, QStringLiteral("Transformation::Object"), envelopeId,
            scan.lastId, defaultId, {defaultId + 1});
        Archive::addPredeclaration(scan.predeclarations, document, QStringLiteral("Types::Transform"), defaultId,
            scan.lastId, defaultId + 1, {});

        QDomElement element = makeObject(document, QStringLiteral("RootObject"),
            QStringLiteral("TransformationEnvelope"), QString::number(envelopeId));
        element.appendChild(defaultValue);
        element.appendChild(keyValues);
        scan.archive.appendChild(element);

        Archive::addPredeclaration(scan.predeclarations, document, QStringLiteral("TransformationEnvelope"), 0,
            scan.lastId, envelopeId, keyIds + QList<qint64> {defaultId});
        for (qint64 const keyId : keyIds) {
            Archive::addPredeclaration(scan.predeclarations, document,
                QStringLiteral("AnimationTransformationKeyValue"), envelopeId, scan.lastId, keyId, {keyId + 1});
            Archive::addPredeclaration(scan.predeclarations, document, QStringLiteral("Transformation::Object"), keyId,
                scan.lastId, keyId + 1, {keyId + 2});
            Archive::addPredeclaration(scan.predeclarations, document, QStringLiteral("Types::Transform"), keyId + 1,
                scan.lastId, keyId + 2, {});
        }
        return envelopeId;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (qint64 const id : removedIds)
            Archive::removePredeclare(scan.predeclarations, id);
        for (QDomElement& effect : zoomEffects + panZoomEffects)
            scan.archive.removeChild(effect);

        for (QDomElement& clip : clips) {
            QDomElement effects = clip.firstChildElement(QStringLiteral("effects"));
            qint64 effectId = 0;
            bool found = false;
            for (QDomElement const& item : childElements(effects, QStringLiteral("Item"))) {
                qint64 const id = intValue(item.firstChildElement(QStringLiteral("Data")));
                if (envelopes.contains(id)) {
                    effectId = id;
                    found = true;
                    break;
                }
            }
            if (!found)
                continue;
            // A clip keeps the motion of its first old effect; references to any other removed
            // effect would point at nothing, so they go as well.
            Archive::removeItemsFromList(
                effects, [this](QDomElement& data) { return effectIds.contains(intValue(data)); });
            rescaleEnvelope(intValue(clip, QStringLiteral("objectId")), effectId);
            qint64 const envelopeId = addEnvelope(document, effectId);
            clip.appendChild(makeValue(
                document, QStringLiteral("cropEnvelope"), QStringLiteral("ObjectRef"), QString::number(envelopeId)));
        }
    }

    ArchiveScan scan;
    QList<QDomElement> clips;
    QList<QDomElement> zoomEffects;
    QList<QDomElement> panZoomEffects;
    QSet<qint64> removedIds;
    QSet<qint64> effectIds;
    QMap<qint64, Envelope> envelopes;
    std::map<qint64, Timing> timings;
};

PanZoomAdaptor::PanZoomAdaptor()
    : d(std::make_unique<Impl>())
{ }

PanZoomAdaptor::~PanZoomAdaptor() = default;

void PanZoomAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
