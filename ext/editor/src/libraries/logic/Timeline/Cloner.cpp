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

Timeline::Object const* Cloner::target() const
{
    auto const& timelines = Message::View<Timeline::Object>::knownObjects();
    return timelines.empty() ? nullptr : timelines.begin()->first;
}

void Cloner::cloneFrom(Timeline::Object const* source)
{
    Timeline::Object const* const target = this->target();
    if (!target)
        return;

    std::unique_ptr<Timeline::Object> copy;
    {
        Serialize::Cloner cloner;
        copy.reset(cloner.clone(source));
    }
    if (!copy)
        copy = std::make_unique<Timeline::Object>();
    publish(target, *copy);
    // The copied clips belong to the target now; only the copy's own record goes.
}

void Cloner::takeFrom(Timeline::Object* source)
{
    Timeline::Object const* const target = this->target();
    if (!target)
        return;
    Timeline::Object empty;
    publish(target, source ? *source : empty);
}

void Cloner::publish(Timeline::Object const* target, Timeline::Object& content)
{
    {
        auto edit = Timeline::View::timelineChange(target);
        static_cast<Media::Video&>(*edit) = static_cast<Media::Video const&>(content);
        static_cast<Media::Audio&>(*edit) = static_cast<Media::Audio const&>(content);
        edit->clips = std::move(content.clips);
        edit->links = std::move(content.links);
        content.clips.clear();
        content.links.clear();
        edit->hiddenTracks = content.hiddenTracks;
        edit->mutedTracks = content.mutedTracks;
        edit->composition = content.composition;
        edit->selection = content.selection;
    }
    {
        auto edit = Media::View<Media::Audio>::change(target);
        *edit = static_cast<Media::Audio const&>(content);
    }
    {
        auto edit = Media::View<Media::Video>::change(target);
        *edit = static_cast<Media::Video const&>(content);
    }
}

} // namespace Timeline
