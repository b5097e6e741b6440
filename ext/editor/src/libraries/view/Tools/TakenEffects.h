#pragma once

#include <vector>

namespace Effect {
class Object;
}
namespace Timeline {
class Clip;
}

// The clip's owner deletes only what its own clean-up drops: the effects an edit took out of a clip
// are the editor's to delete once the committed clip no longer holds them. A null clip (gone with the
// edit) leaves them alone, as its owner dropped them with it.
void deleteTakenEffects(Timeline::Clip const* clip, std::vector<Effect::Object const*> const& taken);
