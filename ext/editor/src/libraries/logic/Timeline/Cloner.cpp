#include "Timeline/Cloner.h"

#include "Serialize/Cloner.h"
#include "Timeline/Object.h"

#include <memory>

namespace Timeline {

Cloner::Cloner(Timeline::Object const* target)
    : PubSub::Agent("Timeline::Loader")
{
    if (!target)
        return;
    Media::View<Media::Audio>::audioObserve(target);
    Media::View<Media::Video>::videoObserve(target);
    Timeline::View::timelineObserve(target);
}

Cloner::~Cloner() = default;

void Cloner::cloneFrom(Timeline::Object const* source)
{
    auto const& timelines = Message::View<Timeline::Object>::knownObjects();
    if (timelines.empty() || !timelines.begin()->first)
        return;
    Timeline::Object const* target = timelines.begin()->first;

    std::unique_ptr<Timeline::Object> copy;
    {
        Serialize::Cloner cloner;
        copy.reset(cloner.clone(source));
    }
    if (!copy)
        copy = std::make_unique<Timeline::Object>();

    {
        auto edit = Timeline::View::timelineChange(target);
        static_cast<Media::Video&>(*edit) = static_cast<Media::Video const&>(*copy);
        static_cast<Media::Audio&>(*edit) = static_cast<Media::Audio const&>(*copy);
        edit->clips = copy->clips;
        edit->links = copy->links;
        edit->hiddenTracks = copy->hiddenTracks;
        edit->mutedTracks = copy->mutedTracks;
        edit->composition = copy->composition;
        edit->selection = copy->selection;
    }
    {
        auto edit = Media::View<Media::Audio>::change(target);
        *edit = static_cast<Media::Audio const&>(*copy);
    }
    {
        auto edit = Media::View<Media::Video>::change(target);
        *edit = static_cast<Media::Video const&>(*copy);
    }
    // The copied clips belong to the target now; only the copy's own record goes.
}

} // namespace Timeline
