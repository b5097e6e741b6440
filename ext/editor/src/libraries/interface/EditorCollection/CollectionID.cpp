#include "EditorCollection/CollectionID.h"

namespace EditorCollection {

std::string const CollectionID::EFFECTS_VIDEO = "Effects";
std::string const CollectionID::EFFECTS_AUDIO = "EffectsAudio";
std::string const CollectionID::TRANSITIONS = "Transitions";
std::string const CollectionID::TITLES = "Title";
std::string const CollectionID::CALLOUTS = "Callout";
std::string const CollectionID::STICKERS = "Sticker";
std::string const CollectionID::IMPORTS = "Imports";

} // namespace EditorCollection
