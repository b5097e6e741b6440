#include "Serialize/StaticData.h"

namespace StaticData {

Types::String const transitionMimeType(QStringLiteral("x-application/TransitionObject-serialized"));
Types::String const overlayMimeType(QStringLiteral("x-application/OverlayPreset-serialized"));
Types::String const audioEffectMimeType(QStringLiteral("x-application/AudioEffectObject-serialized"));
Types::String const videoEffectMimeType(QStringLiteral("x-application/VideoEffectObject-serialized"));
Types::String const importMimeType(QStringLiteral("x-application/ImportObject-serialized"));

} // namespace StaticData
