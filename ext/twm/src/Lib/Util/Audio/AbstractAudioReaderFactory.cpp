#include "Util/Audio/AbstractAudioReaderFactory.h"

namespace Vorlix::Tarnwell {

AbstractAudioReaderFactory* AbstractAudioReaderFactory::s_instance = nullptr;

AbstractAudioReaderFactory::~AbstractAudioReaderFactory() = default;

AbstractAudioReaderFactory* AbstractAudioReaderFactory::GetInstance()
{
    return s_instance;
}

void AbstractAudioReaderFactory::RegisterSelf(AbstractAudioReaderFactory* factory)
{
    s_instance = factory;
}

void AbstractAudioReaderFactory::UnregisterSelf(AbstractAudioReaderFactory*)
{
    s_instance = nullptr;
}

} // namespace Vorlix::Tarnwell
