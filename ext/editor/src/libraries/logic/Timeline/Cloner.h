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
    // The same with the source's own clips, links and the records they refer to, without copying them: they
    // belong to the target afterwards and the source is left without clips and links. For a source that is
    // dropped after the copy, as a project just read is.
    void takeFrom(Timeline::Object* source);

private:
    // Publishes the target's change to the content of `content`.
    void publish(Timeline::Object const* target, Timeline::Object& content);
    Timeline::Object const* target() const;
};

} // namespace Timeline
