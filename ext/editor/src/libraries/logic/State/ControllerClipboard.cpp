#include "State/Controller.h"

#include "Media/File.h"
#include "Selection/Set.h"
#include "Serialize/ObjectStorage.h"
#include "State/ArchiveIO.h"
#include "State/Engine.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace State {

using TrackTypes::TrackType;

void Controller::copy(Timeline::Object const* timeline)
{
    Engine* const found = engine(timeline);
    if (!found || !timeline->selection)
        return;
    Clipboard& board = found->clipboard;
    // Set aside: the old references go back only after the new ones are taken.
    QList<long long> const previous = board.controller ? board.clips.keys() : QList<long long>();
    board.timings.clear();
    board.clips.clear();
    board.blobs.clear();
    board.links.clear();
    board.controller = this;

    std::vector<Timeline::Clip const*> collected;
    std::set<Timeline::Clip const*> seen;
    Links links;
    for (Timeline::Clip const* selected : timeline->selection->items) {
        if (!timeline->clips.count(selected))
            continue;
        for (Timeline::Clip const* clip : timeline->clipHeap(selected)) {
            auto const timing = timeline->clips.find(clip);
            if (timing == timeline->clips.end() || timing->second.track == TrackTypes::VideoAudio)
                continue;
            if (seen.insert(clip).second)
                collected.push_back(clip);
            auto const link = timeline->links.find(clip);
            if (link != timeline->links.end() && timeline->clips.count(link->second.master))
                links.insert(
                    clipIdOf(*this, clip), qMakePair(clipIdOf(*this, link->second.master), link->second.offset));
        }
    }

    for (Timeline::Clip const* clip : collected) {
        long long const id = clipIdOf(*this, clip);
        Timeline::Clip copy(*clip);
        copy.timeline = nullptr;
        copy.file = nullptr;
        copy.range = nullptr;
        QByteArray bytes;
        if (!Details::writeRecord(&copy, bytes, board.blobs))
            continue;
        board.clips.insert(id, bytes);
        board.timings.insert(id, timeline->clips.at(clip));
        holdClipId(*this, id);
    }
    for (auto it = links.constBegin(); it != links.constEnd(); ++it) {
        if (board.clips.contains(it.key()))
            board.links.insert(it.key(), it.value());
    }
    for (long long id : previous)
        releaseClipId(*this, id);
    updateState(timeline);
}

void Controller::cut(Timeline::Object const* timeline)
{
    copy(timeline);
    Engine* const found = engine(timeline);
    if (!found || found->clipboard.clips.isEmpty())
        return;
    auto edit = timelineChange(timeline);
    for (auto it = found->clipboard.clips.constBegin(); it != found->clipboard.clips.constEnd(); ++it) {
        auto const info = clipInfos.constFind(it.key());
        if (info != clipInfos.constEnd() && info->clip)
            edit->clips.erase(info->clip);
    }
}

void Controller::paste(Timeline::Object const* timeline, long long position)
{
    Engine* const found = engine(timeline);
    if (!found || found->clipboard.clips.isEmpty())
        return;
    Clipboard const& board = found->clipboard;

    bool const copiedMain = std::any_of(board.timings.cbegin(), board.timings.cend(),
        [](Timeline::ClipTiming const& timing) { return timing.track == TrackTypes::MainVideo; });
    bool snapped = false;
    if (copiedMain) {
        // Two main-track clips over the position: a transition; the paste goes in at the later one.
        std::set<Timeline::Clip const*> const covering = timeline->clipsAt(TrackTypes::MainVideo, position);
        if (covering.size() == 2) {
            long long later = 0;
            for (Timeline::Clip const* clip : covering)
                later = std::max(later, timeline->clips.at(clip).timestamp);
            position = later;
            snapped = true;
        }
    }

    PasteContext context;
    context.timeline = timeline;
    context.timings = board.timings;
    context.links = board.links;
    context.position = position;
    context.mainCursor = position;
    for (auto it = board.timings.constBegin(); it != board.timings.constEnd(); ++it)
        context.order.push_back(it.key());
    std::vector<long long> sorted(context.order.begin(), context.order.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&board](long long a, long long b) {
        Timeline::ClipTiming const& x = board.timings[a];
        Timeline::ClipTiming const& y = board.timings[b];
        return x.track < y.track || (x.track == y.track && x.timestamp < y.timestamp);
    });
    context.order.assign(sorted.begin(), sorted.end());
    context.origin = context.order.empty() ? -1 : board.timings.value(context.order.front()).timestamp;

    for (long long id : context.order) {
        if (context.timings.contains(id))
            pasteSubtree(id, -1, context);
    }
    if (context.placedTimings.isEmpty())
        return;

    bool const placedMain = std::any_of(context.placedTimings.cbegin(), context.placedTimings.cend(),
        [](Timeline::ClipTiming const& timing) { return timing.track == TrackTypes::MainVideo; });
    if (!snapped && placedMain) {
        std::set<Timeline::Clip const*> const covering = timeline->clipsAt(TrackTypes::MainVideo, position);
        if (!covering.empty()) {
            Timeline::Clip const* clip = *covering.begin();
            splitClips(timeline, {{clip, position - timeline->clips.at(clip).timestamp}});
        }
    }

    Serialize::ObjectStorage& storage = Details::keptStorage(this);
    std::map<long long, Timeline::Clip*> created;
    {
        auto edit = timelineChange(timeline);
        if (placedMain) {
            long long end = 0;
            for (Timeline::ClipTiming const& timing : qAsConst(context.placedTimings)) {
                if (timing.track == TrackTypes::MainVideo)
                    end = std::max(end, timing.timestamp + timing.duration);
            }
            for (auto& [clip, timing] : edit->clips) {
                if (timing.track == TrackTypes::MainVideo && timing.timestamp >= position)
                    timing.timestamp += end;
            }
        }
        for (auto it = context.placedTimings.constBegin(); it != context.placedTimings.constEnd(); ++it) {
            Timeline::Clip* clip
                = Details::readRecord<Timeline::Clip>(board.clips.value(it.key()), board.blobs, storage);
            if (!clip)
                continue;
            auto const info = clipInfos.constFind(it.key());
            if (info != clipInfos.constEnd()) {
                if (info->clip) {
                    clip->file = info->clip->file;
                } else if (info->fileId != 0) {
                    auto const file = fileInfos.constFind(info->fileId);
                    if (file != fileInfos.constEnd())
                        clip->file = file->file ? file->file
                                                : Details::readRecord<Media::File>(file->data, file->blobs, storage);
                }
            }
            clip->timeline = timeline;
            edit->clips[clip] = it.value();
            created[it.key()] = clip;
        }
        for (auto it = context.placedLinks.constBegin(); it != context.placedLinks.constEnd(); ++it) {
            auto const slave = created.find(it.key());
            auto const master = created.find(it.value().first);
            if (slave == created.end() || master == created.end())
                continue;
            Timeline::Link link;
            link.master = master->second;
            link.offset = it.value().second;
            edit->links[slave->second] = link;
        }
    }

    if (!created.empty() && timeline->selection) {
        auto edit = Selection::View<Timeline::Clip>::change(timeline->selection);
        edit->items.clear();
        for (auto const& [id, clip] : created) {
            if (timeline->clips.count(clip))
                edit->items.insert(clip);
        }
    }
}

void Controller::pasteSubtree(long long id, long long parent, PasteContext& context)
{
    pasteNode(id, parent, context);
    context.timings.remove(id);
    for (auto it = context.links.constBegin(); it != context.links.constEnd(); ++it) {
        // Only clips not placed yet: a damaged link cycle ends here.
        if (it.value().first != id || !context.timings.contains(it.key()))
            continue;
        pasteSubtree(it.key(), id, context);
        context.timings.remove(it.key());
    }
}

void Controller::pasteNode(long long id, long long parent, PasteContext& context)
{
    auto const found = context.timings.constFind(id);
    if (found == context.timings.constEnd())
        return;
    Timeline::ClipTiming const& timing = found.value();
    long long const shift = context.position - context.origin;
    Timeline::ClipTiming placed = timing;
    TrackType const track = timing.track;

    if (track == TrackTypes::MainVideo) {
        placed.timestamp = context.mainCursor;
        context.mainCursor += timing.duration;
    } else if (parent != -1 && track != TrackTypes::NoTrack && track != TrackTypes::Music
        && context.placedTimings.contains(parent)) {
        long long const offset = context.links.value(id).second;
        placed.timestamp = context.placedTimings.value(parent).timestamp + offset;
        context.placedLinks.insert(id, qMakePair(parent, offset));
    } else if (track == TrackTypes::NoTrack || track == TrackTypes::Music) {
        placed.timestamp = timing.timestamp + shift;
    } else {
        long long const start = timing.timestamp + shift;
        long long end = context.timeline->trackDuration(context.timeline->trackTiming(TrackTypes::MainVideo));
        for (Timeline::ClipTiming const& other : qAsConst(context.placedTimings)) {
            if (other.track == TrackTypes::MainVideo)
                end = std::max(end, other.timestamp + other.duration);
        }
        placed.timestamp = start;
        if (start > end - Timeline::Clip::MIN_DURATION) {
            switch (track) {
            case TrackTypes::Titles:
            case TrackTypes::OverlayVideo:
                if (end == 0)
                    placed.track = TrackTypes::MainVideo;
                else
                    placed.timestamp = end - Timeline::Clip::MIN_DURATION;
                break;
            case TrackTypes::LinkedAudio:
                placed.track = TrackTypes::Music;
                break;
            default:
                placed.timestamp = end - Timeline::Clip::MIN_DURATION;
                break;
            }
        }
    }
    context.placedTimings.insert(id, placed);
}

} // namespace State
