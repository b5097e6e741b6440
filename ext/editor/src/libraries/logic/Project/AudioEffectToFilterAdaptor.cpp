#include "Project/AudioEffectToFilterAdaptor.h"

#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

class AudioEffectToFilterAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (type == QLatin1String("Effect::AudioEqualizer") || type == QLatin1String("Effect::AudioNoiseReduction"))
                effects.append(object);
        }
        return !effects.isEmpty();
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement const& effect : effects) {
            QDomElement base = effect.firstChildElement(QStringLiteral("BaseOfObject"));
            if (base.hasAttribute(QStringLiteral("type")))
                base.setAttribute(QStringLiteral("type"), QStringLiteral("Effect::AudioFilter"));
        }
    }

    QDomElement archive;
    QList<QDomElement> effects;
};

AudioEffectToFilterAdaptor::AudioEffectToFilterAdaptor()
    : d(std::make_unique<Impl>())
{ }

AudioEffectToFilterAdaptor::~AudioEffectToFilterAdaptor() = default;

void AudioEffectToFilterAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
