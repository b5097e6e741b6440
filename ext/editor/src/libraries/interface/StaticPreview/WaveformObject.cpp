#include "StaticPreview/WaveformObject.h"

#include "Serialize/Archive.h"
#include "Types/Blob.h"

namespace StaticPreview {

Serialize::Registrator WaveformObject::s_registrator("StaticPreview::WaveformObject", new WaveformObject::Creator);

Serialize::ISerializable* WaveformObject::Creator::CreateObject() const
{
    return new WaveformObject;
}

WaveformObject::WaveformObject()
{
    type = Waveform;
}

WaveformObject::WaveformObject(Types::Blob const* waveform)
    : waveform(waveform)
{
    type = Waveform;
}

WaveformObject::WaveformObject(WaveformObject const& other) = default;

WaveformObject& WaveformObject::operator=(WaveformObject const& other) = default;

WaveformObject::~WaveformObject() = default;

WaveformObject* WaveformObject::clone() const
{
    if (!waveform)
        return new WaveformObject;
    auto blob = std::make_shared<Types::Blob const>(*waveform);
    auto* copy = new WaveformObject(blob.get());
    copy->m_ownBlob = std::move(blob);
    return copy;
}

std::string WaveformObject::GetNameInArchive() const
{
    return "StaticPreview::WaveformObject";
}

template <class Archive> void WaveformObject::InteractionWithArchive(Archive& archive)
{
    Serialize::base<StaticPreview::Object>(archive, *this);
    Serialize::field(archive, "waveform", waveform);
}

void WaveformObject::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void WaveformObject::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void WaveformObject::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace StaticPreview
