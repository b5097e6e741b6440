#pragma once

#include "Media/View.h"
#include "Timeline/View.h"

namespace Timeline {

// Replaces the whole content of a live timeline by a deep copy of another one, keeping the target
// object: observers see one change of the timeline and one each of its audio and video settings.
// Lives on the caller's stack for one copy.
class Cloner : public Timeline::View, public Media::View<Media::Video>, public Media::View<Media::Audio>
{
public:
    // A null target observes nothing and copies nothing.
    explicit Cloner(Timeline::Object const* target);
    ~Cloner() override;

    void cloneFrom(Timeline::Object const* source);
};

} // namespace Timeline
