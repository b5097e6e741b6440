#pragma once

#include "Serialize/ObjectFactory.h"
#include "StaticPreview/Object.h"

#include <memory>

namespace Types {
class Blob;
}

namespace StaticPreview {

// A waveform preview. It does not own the blob it is given or reads; a blob it made itself (a
// clone's) it frees with itself.
class WaveformObject : public Object, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(WaveformObject);

    explicit WaveformObject(Types::Blob const* waveform);

    // The clone holds a new blob sharing this one's bytes.
    WaveformObject* clone() const override;

    Types::Blob const* waveform = nullptr; // not owned

    static Serialize::Registrator s_registrator;

private:
    std::shared_ptr<Types::Blob const> m_ownBlob;
};

} // namespace StaticPreview
