#include "Project/TransposeEffectAdaptor.h"

#include "Project/ArchiveScan.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class TransposeEffectAdaptor::Impl
{
public:
    void adapt(QDomDocument& document)
    {
        if (!scan.read(document, {QStringLiteral("Timeline::Clip")}))
            return;
        for (QDomElement& clip : scan.objects) {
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
            appendObjectRef(document, effects, effectId);
        }
    }

    qint64 addEffectTranspose(QDomDocument& document, int angle)
    {
        QDomElement effect = scan.addObject(document, QStringLiteral("Effect::Transpose"));
        effect.appendChild(makeEffectBase(document, QStringLiteral("Effect::VideoEffect"),
            effect.attribute(QStringLiteral("objectId")), QStringLiteral("35"), QStringLiteral("effect_transpose"),
            QStringLiteral("35")));
        effect.appendChild(
            makeValue(document, QStringLiteral("angle"), QStringLiteral("int32_t"), QString::number(angle)));
        return intValue(effect, QStringLiteral("objectId"));
    }

    ArchiveScan scan;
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
