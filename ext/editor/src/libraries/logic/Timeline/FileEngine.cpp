#include "Timeline/FileEngine.h"

#include "Selection/Set.h"
#include "Timeline/BuildClips.h"
#include "Timeline/Object.h"
#include "Timeline/ProgressEngine.h"
#include "Types/String.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Timeline {

namespace {

bool contains(std::list<Media::File const*> const& files, Media::File const* file)
{
    return std::find(files.begin(), files.end(), file) != files.end();
}

// A new record that the media controller will take over and analyse.
Media::File* newOpeningFile(Types::String const* path)
{
    auto* file = new Media::File;
    file->path = path;
    file->isOpening = true;
    return file;
}

} // namespace

Controller::FileEngine::FileEngine(Controller& controller)
    : PubSub::Agent("Timeline::Controller")
    , m_controller(controller)
{ }

Controller::FileEngine::~FileEngine()
{
    m_fileTimelines.clear();
}

void Controller::FileEngine::addFile(Media::File const* file, Timeline::Object const* timeline)
{
    if (!file)
        return;
    m_fileTimelines[file] = timeline;
    // A file the media controller already holds for this engine is not handed over twice.
    if (!knows(file))
        doAdd(const_cast<Media::File*>(file), false);
}

bool Controller::FileEngine::recordsFile(Media::File const* file, Timeline::Object const* timeline) const
{
    auto const found = m_fileTimelines.find(file);
    return found != m_fileTimelines.end() && found->second == timeline;
}

Timeline::Object const* Controller::FileEngine::fileTimeline(Media::File const* file) const
{
    auto const found = m_fileTimelines.find(file);
    return found == m_fileTimelines.end() ? nullptr : found->second;
}

void Controller::FileEngine::removeFile(Media::File const* file)
{
    doRemove(file);
    m_fileTimelines.erase(file);
    m_controller.stabSources.erase(file);
}

void Controller::FileEngine::removeFiles(Timeline::Object const* timeline)
{
    std::vector<Media::File const*> files;
    for (auto const& [file, owner] : m_fileTimelines) {
        if (owner == timeline)
            files.push_back(file);
    }
    for (Media::File const* file : files)
        removeFile(file);
}

bool Controller::FileEngine::isUserFile(Media::File const* file) const
{
    return contains(m_controller.userFiles, file);
}

void Controller::FileEngine::fileAdded(Media::File const* file)
{
    publish(FileAddingNotification(fileTimeline(file), file));
}

void Controller::FileEngine::fileOpened(Media::File const* file)
{
    if (isUserFile(file))
        publish(UserFileAnalyzedNotification(file));
    m_controller.fileOpened(file);
}

void Controller::FileEngine::fileFailed(Media::File const* file)
{
    if (isUserFile(file))
        publish(UserFileAnalyzedNotification(file));
    m_controller.fileFailed(file);
}

// --- the controller's side of the file intake ---

Types::String const* Controller::keepRequestPath(Types::String const* path)
{
    m_requestPaths.push_back(
        std::make_unique<Types::String>(path ? static_cast<QString const&>(*path) : QString()));
    return m_requestPaths.back().get();
}

void Controller::notify(FileAddRequest const& request)
{
    auto const* timeline = static_cast<Timeline::Object const*>(request.object);
    Media::File* file = newOpeningFile(keepRequestPath(request.path));
    userFiles.push_back(file);
    if (m_fileEngine)
        m_fileEngine->addFile(file, timeline);
    if (request.track != TrackTypes::NoTrack)
        fileTracks[file] = FileTrack(request.track, 0);
    fileTimes[file] = request.position;
}

void Controller::notify(ClipAddRequest const& request)
{
    auto const* timeline = static_cast<Timeline::Object const*>(request.object);
    Media::File* file = newOpeningFile(keepRequestPath(request.path));
    if (m_fileEngine)
        m_fileEngine->addFile(file, timeline);
    userFiles.push_back(file);
    fileTracks[file] = FileTrack(request.track, request.level);
    fileTimes[file] = request.timestamp;
    // The request's flag asks for the new clips to be selected.
    if (request.flag)
        filesToSelect.push_back(file);
}

void Controller::cancelFiles()
{
    std::list<Media::File const*> const files = userFiles;
    for (Media::File const* file : files) {
        if (m_fileEngine)
            m_fileEngine->removeFile(file);
    }
    userFiles.clear();
    fileTracks.clear();
    fileTimes.clear();
    filesToSelect.clear();
}

void Controller::scheduledClipAdd()
{
    int const total = int(userFiles.size());
    int const passed = int(
        std::count_if(userFiles.begin(), userFiles.end(), [](Media::File const* file) { return !file->isOpening; }));
    if (total > 0 && m_progressEngine)
        m_progressEngine->updateProgress(total, passed);
    if (passed != total)
        return;

    for (auto it = userFiles.begin(); it != userFiles.end();) {
        Media::File const* const file = *it;
        if (file->isFailed) {
            fileTimes.erase(file);
            fileTracks.erase(file);
            filesToSelect.remove(file);
            it = userFiles.erase(it);
        } else {
            ++it;
        }
    }
    if (userFiles.empty())
        return;

    // Each file goes into the timeline it was added for, in the order the files came.
    std::vector<std::pair<Timeline::Object const*, std::vector<Media::File const*>>> groups;
    for (Media::File const* file : userFiles) {
        Timeline::Object const* const timeline = m_fileEngine ? m_fileEngine->fileTimeline(file) : nullptr;
        auto group = std::find_if(
            groups.begin(), groups.end(), [timeline](auto const& entry) { return entry.first == timeline; });
        if (group == groups.end()) {
            groups.emplace_back(timeline, std::vector<Media::File const*>());
            group = std::prev(groups.end());
        }
        group->second.push_back(file);
    }
    std::list<Media::File const*> const selecting = filesToSelect;
    std::map<Media::File const*, long long> const times = fileTimes;
    std::map<Media::File const*, FileTrack> const tracks = fileTracks;
    userFiles.clear();
    fileTimes.clear();
    fileTracks.clear();
    filesToSelect.clear();

    for (auto const& group : groups) {
        // Plain names: lambdas below use them, which structured bindings do not allow before C++20.
        Timeline::Object const* const timeline = group.first;
        std::vector<Media::File const*> const& files = group.second;
        // A file whose timeline has gone meanwhile has nowhere to go.
        if (!timeline || !Message::View<Timeline::Object>::ownedPointer(timeline))
            continue;
        auto edit = ownChange(timeline);
        Timeline::Object* const edited = edit.edited();
        // One pass of the rules for all the files: each file's clips are placed on what the last file left.
        PlacementRules::Session rules(*this, edited);
        std::map<TrackTypes::TrackType, long long> nextStart;

        auto startOf = [&](TrackTypes::TrackType track, Media::File const* file, bool moveOnMain) {
            auto const next = nextStart.find(track);
            if (next != nextStart.end())
                return next->second;
            auto const wished = times.find(file);
            long long pos = wished != times.end() && wished->second >= 0
                ? wished->second
                : edited->trackDuration(edited->trackTiming(track));
            if (moveOnMain && pos >= 0 && track == TrackTypes::MainVideo) {
                // A file dropped inside a clip goes in before the next clip.
                auto const main = edited->trackTiming(TrackTypes::MainVideo);
                auto const after = main.lower_bound(pos);
                pos = after != main.end() ? after->first : edited->trackDuration(main);
            }
            return pos;
        };

        for (Media::File const* file : files) {
            auto const requested = tracks.find(file);
            FileProduct product = buildClipsFromFile(edited->width, edited->height, file,
                requested != tracks.end() ? requested->second : FileTrack(TrackTypes::NoTrack, 0));
            std::vector<Timeline::Clip const*> made;
            long long prev = -1;

            auto place = [&](ClipDescription& description, long long start) {
                Timeline::Clip* const clip = description.clip;
                clip->timeline = timeline;
                ClipTiming timing = description.timing;
                timing.timestamp = start;
                edited->clips[clip] = timing;
                rules.added(clip);
                nextStart[timing.track] = start + clip->sourceDuration;
                adoptClip(timeline, clip, timing);
                made.push_back(clip);
            };

            bool const severalMain = product.video.size() > 1;
            for (ClipDescription& description : product.video) {
                TrackTypes::TrackType const track = description.timing.track;
                long long const pos = startOf(track, file, true);
                long long const start = track == TrackTypes::OverlayVideo && severalMain && prev >= 0 ? prev : pos;
                prev = start;
                place(description, start);
            }
            for (ClipDescription& description : product.audio) {
                TrackTypes::TrackType const track = description.timing.track;
                long long const pos = startOf(track, file, false);
                long long const start = track == TrackTypes::VideoAudio && prev >= 0 ? prev : pos;
                place(description, start);
            }
            for (auto const& [slave, link] : product.links) {
                edited->links[slave] = link;
                rules.linked(slave, link.master);
            }
            // The timeline and the clip engines hold the clips from now on.
            product.release();

            for (Timeline::Clip const* clip : made)
                handleClipInserted(edited, clip);

            if (!selecting.empty() && timeline->selection) {
                auto selection = Message::View<Selection::Set<Timeline::Clip>>::change(timeline->selection);
                for (Timeline::Clip const* clip : made) {
                    if (std::find(selecting.begin(), selecting.end(), clip->file) != selecting.end())
                        selection->items.insert(clip);
                }
            }
        }
    }
}

} // namespace Timeline
