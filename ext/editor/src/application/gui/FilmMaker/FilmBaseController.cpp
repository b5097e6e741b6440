#include "FilmBaseController.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

void arrangeTrack(TrackTypes::TrackType track, Timeline::Object* timeline)
{
    if (!timeline)
        return;
    long long next = 0;
    for (auto const& [start, clip] : timeline->trackTiming(track)) {
        Timeline::ClipTiming& timing = timeline->clips.at(clip);
        timing.timestamp = next;
        next += timing.duration;
    }
}

FilmBaseController::FilmBaseController()
    : m_idle(std::make_unique<QObject>())
{ }

FilmBaseController::~FilmBaseController()
{
    removeOwnedClips();
    m_idle.reset();
    m_removedClips.clear();
    m_removedTimelines.clear();
}

Film::Object const* FilmBaseController::film() const
{
    auto const& known = FilmView::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

std::vector<Timeline::Clip const*> FilmBaseController::slavesOf(Timeline::Clip const* master) const
{
    std::vector<Timeline::Clip const*> slaves;
    Film::Object const* record = film();
    if (!record || !master)
        return slaves;
    for (auto const& [slave, bound] : record->clipBindings) {
        if (bound == master)
            slaves.push_back(slave);
    }
    return slaves;
}

void FilmBaseController::syncChanges(
    Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output)
{
    removeDangledSlaves(newInput, output);
    syncAddedClips(oldInput, newInput, output);
    syncRemovedClips(oldInput, newInput, output);
    syncSlavesPositions(newInput, output);
}

void FilmBaseController::removeDangledSlaves(Timeline::Object const* newInput, Timeline::Object* output)
{
    if (!newInput || !output)
        return;
    std::vector<Timeline::Clip const*> timed;
    timed.reserve(output->clips.size());
    for (auto const& entry : output->clips)
        timed.push_back(entry.first);
    for (Timeline::Clip const* slave : timed) {
        Film::Object const* record = film();
        if (!record)
            return;
        auto const binding = record->clipBindings.find(slave);
        if (binding == record->clipBindings.end() || !binding->second)
            continue;
        auto const master = newInput->clips.find(binding->second);
        if (master != newInput->clips.end()) {
            output->clips.at(slave).sourceDuration = master->second.sourceDuration;
            continue;
        }
        output->clips.erase(slave);
        unbindClips({slave});
    }
}

void FilmBaseController::syncAddedClips(
    Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output)
{
    if (!newInput || !output)
        return;
    std::vector<std::pair<Timeline::Clip const*, Timeline::ClipTiming>> entered;
    for (auto const& [master, timing] : newInput->clips) {
        if (!oldInput || !oldInput->clips.count(master))
            entered.emplace_back(master, timing);
    }
    for (auto const& [master, timing] : entered) {
        Timeline::Clip const* slave = addOwnedClip(new Timeline::Clip(*master));
        bindClip(slave, master);
        output->clips[slave] = timing;
    }
}

void FilmBaseController::syncRemovedClips(
    Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output)
{
    if (!oldInput || !output)
        return;
    std::vector<Timeline::Clip const*> left;
    for (auto const& entry : oldInput->clips) {
        if (!newInput || !newInput->clips.count(entry.first))
            left.push_back(entry.first);
    }
    for (Timeline::Clip const* master : left) {
        std::vector<Timeline::Clip const*> const slaves = slavesOf(master);
        if (slaves.empty())
            continue;
        for (Timeline::Clip const* slave : slaves)
            output->clips.erase(slave);
        unbindClips(slaves);
    }
}

void FilmBaseController::syncSlavesPositions(Timeline::Object const* newInput, Timeline::Object* output)
{
    if (!newInput || !output)
        return;
    for (auto const& [master, masterTiming] : newInput->clips) {
        std::vector<Timeline::Clip const*> slaves;
        for (Timeline::Clip const* slave : slavesOf(master)) {
            if (output->clips.count(slave))
                slaves.push_back(slave);
        }
        std::stable_sort(slaves.begin(), slaves.end(), [output](Timeline::Clip const* a, Timeline::Clip const* b) {
            return output->clips.at(a).sourcePosition < output->clips.at(b).sourcePosition;
        });
        long long start = masterTiming.timestamp;
        for (Timeline::Clip const* slave : slaves) {
            Timeline::ClipTiming& timing = output->clips.at(slave);
            timing.timestamp = start;
            start += timing.duration;
        }
    }
}

void FilmBaseController::processChanges(Timeline::Object const*, Timeline::Object* output)
{
    arrangeTrack(TrackTypes::MainVideo, output);
    arrangeTrack(TrackTypes::Music, output);
}

void FilmBaseController::syncChanges(Timeline::Clip const*, Timeline::Clip const* from, Timeline::Clip* to)
{
    if (from && to && from != to)
        *to = *from;
}

void FilmBaseController::removed(Timeline::Object const* timeline)
{
    Timeline::Object* owned = TimelineView::ownedPointer(timeline);
    bool const ours = owned && !TimelineView::holdsAdopted(timeline);
    TimelineView::removed(timeline);
    if (ours) {
        m_removedTimelines.emplace_back(owned);
        keepUntilIdle();
    }
}

void FilmBaseController::removed(Timeline::Clip const* clip)
{
    Timeline::Clip* owned = ClipView::ownedPointer(clip);
    bool const ours = owned && !ClipView::holdsAdopted(clip);
    ClipView::removed(clip);
    if (ours) {
        m_removedClips.emplace_back(owned);
        keepUntilIdle();
    }
}

void FilmBaseController::clipChanged(Timeline::Clip const* clip, Timeline::Clip const*, Timeline::Clip const* after)
{
    if (!after || after->type == Timeline::Clip::NoClip || !film())
        return;
    for (Timeline::Clip const* slave : slavesOf(clip)) {
        if (!ClipView::ownedPointer(slave))
            continue;
        auto edit = ClipView::change(slave);
        syncChanges(clip, after, edit.edited());
    }
}

Timeline::Clip const* FilmBaseController::addOwnedClip(Timeline::Clip* clip)
{
    ClipView::doAdd(clip, true);
    return clip;
}

void FilmBaseController::removeOwnedClips()
{
    std::vector<Timeline::Clip const*> owned;
    for (auto const& [clip, entry] : ClipView::knownObjects()) {
        if (entry.owned)
            owned.push_back(clip);
    }
    for (Timeline::Clip const* clip : owned)
        ClipView::doRemove(clip);
}

void FilmBaseController::bindClip(Timeline::Clip const* slave, Timeline::Clip const* master)
{
    Film::Object const* record = film();
    if (!record)
        return;
    auto edit = Message::View<Film::Object>::change(record);
    edit->clipBindings[slave] = master;
}

void FilmBaseController::unbindClips(std::vector<Timeline::Clip const*> const& slaves)
{
    Film::Object const* record = film();
    if (!record || slaves.empty())
        return;
    auto edit = Message::View<Film::Object>::change(record);
    for (Timeline::Clip const* slave : slaves)
        edit->clipBindings.erase(slave);
}

void FilmBaseController::keepUntilIdle()
{
    if (!m_idle || m_removedClips.size() + m_removedTimelines.size() != 1)
        return;
    QMetaObject::invokeMethod(
        m_idle.get(),
        [this] {
            auto clips = std::move(m_removedClips);
            auto timelines = std::move(m_removedTimelines);
            m_removedClips.clear();
            m_removedTimelines.clear();
        },
        Qt::QueuedConnection);
}
