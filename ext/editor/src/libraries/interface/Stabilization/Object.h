#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

namespace Types {
class String;
}

namespace Stabilization {

// The settings of stabilizing a clip's video and, once done, where the result lies.
class Object : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    // Zoom of the correction pass.
    enum OptZoom : int { ZoomDisabled = 0, ZoomStatic = 1, ZoomAdaptive = 2 };

    // Analysis pass.
    int shakiness = 5; // 1 to 10
    int accuracy = 15;
    int stepsize = 6;
    // Correction pass.
    int smoothing = 15;
    OptZoom optzoom = ZoomStatic;
    // Streams of the unstabilized file; -1 none.
    int originalVideoStreamIndex = -1;
    int originalAudioStreamIndex = -1;
    Types::String const* pathOriginal = nullptr;
    Types::String const* pathStabilized = nullptr;
    long long sourcePositionOriginal = 0; // ms: the stabilized part of the source file
    long long sourceDurationOriginal = 0;

    static Serialize::Registrator s_registrator;
};

} // namespace Stabilization
