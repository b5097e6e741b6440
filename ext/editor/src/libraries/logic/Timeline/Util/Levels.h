#pragma once

namespace Timeline {
class Object;
class Clip;
} // namespace Timeline

namespace Timeline::Util {

// Reassigns the track levels of the clip's track in an edited timeline so that no two clips of one level
// overlap; the clip just placed keeps its level and the levels are renumbered from 0.
void updateLevels(Timeline::Object* timeline, Timeline::Clip const* clip);

} // namespace Timeline::Util
