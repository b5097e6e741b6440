#include "Project/AudioEffectToFilterAdaptor.h"

#include "Project/ArchiveScan.h"

namespace Project {

class AudioEffectToFilterAdaptor::Impl
{
public:
    void adapt(QDomDocument& document)
    {
        ArchiveScan scan;
        if (!scan.read(document,
                {QStringLiteral("Effect::AudioEqualizer"), QStringLiteral("Effect::AudioNoiseReduction")}, false))
            return;
        for (QDomElement const& effect : scan.objects) {
            QDomElement base = effect.firstChildElement(QStringLiteral("BaseOfObject"));
            if (base.hasAttribute(QStringLiteral("type")))
                base.setAttribute(QStringLiteral("type"), QStringLiteral("Effect::AudioFilter"));
        }
    }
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
