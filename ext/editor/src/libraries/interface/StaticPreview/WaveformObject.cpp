#include "StaticPreview/WaveformObject.h"

#include "Serialize/Archive.h"
#include "Types/Blob.h"

namespace StaticPreview {

Serialize::Registrator WaveformObject::s_registrator("StaticPreview::WaveformObject", new WaveformObject::Creator);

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

template <class Archive> void WaveformObject::InteractionWithArchive(Archive& archive)
{
    Serialize::base<StaticPreview::Object>(archive, *this);
    Serialize::field(archive, "waveform", waveform);
}

SERIALIZE_RECORD_DEFINITIONS(WaveformObject, "StaticPreview::WaveformObject")

} // namespace StaticPreview
