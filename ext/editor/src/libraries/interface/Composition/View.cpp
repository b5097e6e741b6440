#include "Composition/View.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Message/ChildFollowing.h"

#include <vector>

namespace Composition {

namespace {
// The composition whose current child of this kind is `child`, if any.
template <class Child, class Current>
Composition::Object const* currentHolder(
    std::map<Child const*, Composition::Object const*> const& parents, Child const* child, Current current)
{
    auto it = parents.find(child);
    if (it == parents.end() || !it->second || it->second->*current != child)
        return nullptr;
    return it->second;
}
} // namespace

View::View() = default;

View::~View()
{
    m_audioParents.clear();
    m_videoParents.clear();
    m_rangeParents.clear();
    m_currentRanges.clear();
    m_markerParents.clear();
}

void View::changed(
    Composition::Object const* composition, Composition::Object const* before, Composition::Object const* after)
{
    if (before->marker != after->marker)
        markerChanged(composition);
    if (before->range != after->range) {
        if (before->range) {
            auto const was = m_currentRanges.find(before->range);
            if (was != m_currentRanges.end() && --was->second == 0)
                m_currentRanges.erase(was);
        }
        if (after->range)
            ++m_currentRanges[after->range];
        rangeChanged(composition);
    }
    if (before->video != after->video)
        videoChanged(composition);
    if (before->audio != after->audio)
        audioChanged(composition);
    Message::followChildren(
        static_cast<MarkerView&>(*this), m_markerParents, composition, before->markers, after->markers);
    if (m_followsMainRangeOnly) {
        std::vector<Composition::Range const*> mainBefore;
        std::vector<Composition::Range const*> mainAfter;
        if (before->range && before->ranges.count(before->range))
            mainBefore.push_back(before->range);
        if (after->range && after->ranges.count(after->range))
            mainAfter.push_back(after->range);
        Message::followChildren(static_cast<RangeView&>(*this), m_rangeParents, composition, mainBefore, mainAfter);
    } else {
        Message::followChildren(
            static_cast<RangeView&>(*this), m_rangeParents, composition, before->ranges, after->ranges);
    }
    Message::followChildren(
        static_cast<Media::View<Media::Video>&>(*this), m_videoParents, composition, before->videos, after->videos);
    Message::followChildren(
        static_cast<Media::View<Media::Audio>&>(*this), m_audioParents, composition, before->audios, after->audios);
}

void View::changed(Composition::Marker const* marker, Composition::Marker const*, Composition::Marker const*)
{
    if (Composition::Object const* composition = currentHolder(m_markerParents, marker, &Composition::Object::marker))
        markerChanged(composition);
}

void View::changed(Composition::Range const* range, Composition::Range const*, Composition::Range const*)
{
    if (!m_currentRanges.count(range))
        return;
    if (Composition::Object const* composition = currentHolder(m_rangeParents, range, &Composition::Object::range))
        rangeChanged(composition);
}

void View::changed(Media::Video const* video, Media::Video const*, Media::Video const*)
{
    if (Composition::Object const* composition = currentHolder(m_videoParents, video, &Composition::Object::video))
        videoChanged(composition);
}

void View::changed(Media::Audio const* audio, Media::Audio const*, Media::Audio const*)
{
    if (Composition::Object const* composition = currentHolder(m_audioParents, audio, &Composition::Object::audio))
        audioChanged(composition);
}

void View::markerChanged(Composition::Object const*)
{
    markerChanged();
}

void View::rangeChanged(Composition::Object const*)
{
    rangeChanged();
}

void View::videoChanged(Composition::Object const*)
{
    videoChanged();
}

void View::audioChanged(Composition::Object const*)
{
    audioChanged();
}

} // namespace Composition
