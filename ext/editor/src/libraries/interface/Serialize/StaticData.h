#pragma once

#include "Types/String.h"

// Clipboard and drag-and-drop types of archived records.
namespace StaticData {

extern Types::String const transitionMimeType;
extern Types::String const overlayMimeType;
extern Types::String const audioEffectMimeType;
extern Types::String const videoEffectMimeType;
extern Types::String const importMimeType;

} // namespace StaticData
