#include "FilmAnalyze.h"

#include "Analysis/BeatDetectionHelper.h"
#include "Analysis/SceneDetectionHelper.h"
#include "BeatDetection/Object.h"
#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <Util/Scheduler.h>

#include <algorithm>

namespace {

bool isBusy(AbstractAnalyzeHelper const& helper)
{
    return helper.currentState() == Progress::Idle || helper.currentState() == Progress::Running;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FilmAnalyze

std::vector<FilmAnalyze::Segment> FilmAnalyze::cutScenes(
    std::set<long long> const& sceneTimes, long long sourceDuration, long long minimum)
{
    std::set<long long> boundaries = sceneTimes;
    boundaries.insert(sourceDuration);
    std::vector<Segment> segments;
    long long from = 0;
    for (long long to : boundaries) {
        segments.push_back({from, to});
        from = to;
    }
    if (segments.size() >= 2 && segments.back().to - segments.back().from < minimum) {
        long long const end = segments.back().to;
        segments.pop_back();
        segments.back().to = end;
    }
    return segments;
}

FilmAnalyze::FilmAnalyze(Timeline::Object const* input, Film::Object const* film)
    : PubSub::Agent("FilmAnalyze")
    , m_fileWatcher(std::make_unique<FileWatcher>(*this))
    , m_progressScheduler(
          std::make_unique<Vorlix::Util::Scheduler<FilmAnalyze>>(this, &FilmAnalyze::updateProgress, 100))
    , m_buildScheduler(std::make_unique<Vorlix::Util::Scheduler<FilmAnalyze>>(this, &FilmAnalyze::build, 0))
{
    FilmView::observe(film);
    m_analyzed = new Timeline::Object();
    TimelineView::doAdd(m_analyzed, true);
    m_input = input;
    TimelineView::observe(input);
    if (Film::Object const* record = this->film()) {
        auto edit = Message::View<Film::Object>::change(record);
        edit->timelineBindings[input] = m_analyzed;
    }
}

FilmAnalyze::~FilmAnalyze()
{
    m_buildScheduler.reset();
    m_progressScheduler.reset();
    if (m_input)
        TimelineView::forget(m_input);
    m_input = nullptr;
    if (m_analyzed)
        TimelineView::doRemove(m_analyzed);
    m_analyzed = nullptr;
    // Running detections are cancelled as their objects go.
    m_sceneDetections.clear();
    m_beatDetections.clear();
    m_fileWatcher.reset();
    // The slaves go while the beats they carry are still here.
    removeOwnedClips();
    m_rhythms.clear();
}

bool FilmAnalyze::inProcess() const
{
    if (!m_analyzed)
        return false;
    for (auto const& entry : m_sceneDetections) {
        if (isBusy(*entry.second))
            return true;
    }
    for (auto const& entry : m_beatDetections) {
        if (isBusy(*entry.second))
            return true;
    }
    return false;
}

Timeline::Clip const* FilmAnalyze::clipOfFile(Media::File const* file) const
{
    if (!m_input || !file)
        return nullptr;
    for (auto const& entry : m_input->clips) {
        if (entry.first->file == file)
            return entry.first;
    }
    return nullptr;
}

void FilmAnalyze::watch(AbstractAnalyzeHelper* helper, Media::File const* file)
{
    connect(helper, &AbstractAnalyzeHelper::stateChanged, this, [this] {
        m_buildScheduler->schedule();
        m_progressScheduler->schedule();
    });
    connect(helper, &AbstractAnalyzeHelper::progress, this, [this] { m_progressScheduler->schedule(); });
    m_fileWatcher->fileObserve(file);
}

void FilmAnalyze::clipAdded(Timeline::Clip const* clip)
{
    ClipView::clipAdded(clip);
    if (ClipView::ownedPointer(clip))
        return;
    Media::File const* file = clip->file;
    QString const path = file && file->path ? QString(*file->path) : QString();
    if (file && clip->type == Timeline::Clip::AudioClip && !m_beatDetections.count(file)) {
        auto const timing = m_input ? m_input->clips.find(clip) : decltype(m_input->clips.end()) {};
        // A video's own sound is never analysed.
        if (m_input && timing != m_input->clips.end() && timing->second.track == TrackTypes::VideoAudio)
            return;
        auto helper = std::make_shared<BeatDetectionHelper>(Types::String(path));
        watch(helper.get(), file);
        m_beatDetections[file] = std::move(helper);
    } else if (file && clip->type == Timeline::Clip::VideoClip) {
        if (m_sceneDetections.count(file))
            return;
        auto helper
            = std::make_shared<SceneDetectionHelper>(Types::String(path), SCENE_THRESHOLD, MIN_SCENE_MS, MAX_SCENE_MS);
        watch(helper.get(), file);
        m_sceneDetections[file] = std::move(helper);
    }
    m_progressScheduler->schedule();
}

void FilmAnalyze::clipChanged(Timeline::Clip const* clip)
{
    ClipView::clipChanged(clip);
    if (ClipView::ownedPointer(clip))
        return;
    if (clip->broken && clip->file)
        dropDetections(clip->file);
    for (auto const& entry : m_sceneDetections) {
        Timeline::Clip const* user = clipOfFile(entry.first);
        if (!user || !user->preview)
            return;
    }
    for (auto const& entry : m_beatDetections) {
        Timeline::Clip const* user = clipOfFile(entry.first);
        if (!user || !entry.first->isOpened)
            return;
    }
    // Copies: a start may be heard back at once.
    auto const scenes = m_sceneDetections;
    auto const beats = m_beatDetections;
    for (auto const& entry : scenes) {
        if (entry.second->currentState() == Progress::Idle)
            entry.second->start();
    }
    for (auto const& entry : beats) {
        if (entry.second->currentState() == Progress::Idle)
            entry.second->start();
    }
}

void FilmAnalyze::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    FilmBaseController::timelineChanged(timeline, before, after);
    Film::Object const* record = film();
    if (!record || !m_analyzed)
        return;
    auto const binding = record->timelineBindings.find(timeline);
    if (binding == record->timelineBindings.end() || binding->second != m_analyzed)
        return;
    auto edit = TimelineView::change(m_analyzed);
    syncChanges(before, after, edit.edited());
    processChanges(after, edit.edited());
}

void FilmAnalyze::syncChanges(
    Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output)
{
    removeDangledSlaves(newInput, output);
    syncRemovedClips(oldInput, newInput, output);
    syncSlavesPositions(newInput, output);
}

void FilmAnalyze::updateProgress()
{
    long long weighted = 0;
    long long lengths = 0;
    long long plain = 0;
    auto const add = [&](Media::File const* file, AbstractAnalyzeHelper const& helper) {
        weighted += file->length * helper.currentProgress();
        lengths += file->length;
        plain += helper.currentProgress();
    };
    for (auto const& entry : m_sceneDetections)
        add(entry.first, *entry.second);
    for (auto const& entry : m_beatDetections)
        add(entry.first, *entry.second);
    // 100 ends the analysis for the wizard: only when nothing is pending. Detections whose files are not open
    // yet (no length known) count alike.
    std::size_t const pending = m_sceneDetections.size() + m_beatDetections.size();
    int const progress = pending == 0 ? 100 : lengths == 0 ? int(plain / static_cast<long long>(pending)) : int(weighted / lengths);
    emit progressChanged(progress);
}

void FilmAnalyze::build()
{
    if (!m_input || !m_analyzed || inProcess())
        return;
    Film::Object const* record = film();
    if (!record)
        return;
    auto timelineEdit = TimelineView::change(m_analyzed);
    auto filmEdit = Message::View<Film::Object>::change(record);
    Timeline::Object* output = timelineEdit.edited();

    auto const dropSlavesOf = [&](Timeline::Clip const* master) {
        for (auto const& [slave, bound] : filmEdit->clipBindings) {
            if (bound == master)
                output->clips.erase(slave);
        }
    };

    for (auto const& [file, helper] : m_sceneDetections) {
        Timeline::Clip const* master = clipOfFile(file);
        // A file without a clip is normally gone already.
        if (!master)
            continue;
        Timeline::ClipTiming const timing = m_input->clips.at(master);
        dropSlavesOf(master);
        for (Segment const& segment : cutScenes(helper->sceneTimes(), master->sourceDuration, MIN_SCENE_MS)) {
            Timeline::ClipTiming scene = timing;
            scene.timestamp = timing.timestamp + segment.from;
            scene.sourcePosition = segment.from;
            scene.duration = segment.to - segment.from;
            Timeline::Clip const* slave = addOwnedClip(new Timeline::Clip(*master));
            output->clips[slave] = scene;
            filmEdit->clipBindings[slave] = master;
        }
    }
    for (auto const& [file, helper] : m_beatDetections) {
        Timeline::Clip const* master = clipOfFile(file);
        if (!master)
            continue;
        Timeline::ClipTiming const timing = m_input->clips.at(master);
        dropSlavesOf(master);
        auto* slave = new Timeline::Clip(*master);
        std::unique_ptr<BeatDetection::Object> rhythm(helper->rhythmObject());
        slave->rhythm = rhythm.get();
        if (rhythm)
            m_rhythms.push_back(std::move(rhythm));
        addOwnedClip(slave);
        output->clips[slave] = timing;
        filmEdit->clipBindings[slave] = master;
    }
    // The detection objects are spent; moving them out first keeps the maps valid while they die.
    auto const scenes = std::move(m_sceneDetections);
    auto const beats = std::move(m_beatDetections);
    m_sceneDetections.clear();
    m_beatDetections.clear();
}

void FilmAnalyze::dropDetections(Media::File const* file)
{
    std::shared_ptr<SceneDetectionHelper> scene;
    std::shared_ptr<BeatDetectionHelper> beat;
    if (auto it = m_sceneDetections.find(file); it != m_sceneDetections.end()) {
        scene = std::move(it->second);
        m_sceneDetections.erase(it);
    }
    if (auto it = m_beatDetections.find(file); it != m_beatDetections.end()) {
        beat = std::move(it->second);
        m_beatDetections.erase(it);
    }
    if (!scene && !beat)
        return;
    // The detection that went may have been the last one anything waited for.
    if (m_buildScheduler)
        m_buildScheduler->schedule();
    if (m_progressScheduler)
        m_progressScheduler->schedule();
}

// ---------------------------------------------------------------------------------------------
// FilmAnalyze::FileWatcher

FilmAnalyze::FileWatcher::FileWatcher(FilmAnalyze& owner)
    : PubSub::Agent("FileWaiter")
    , m_owner(owner)
{ }

FilmAnalyze::FileWatcher::~FileWatcher() = default;

void FilmAnalyze::FileWatcher::cleanup(Media::File const* file)
{
    m_owner.dropDetections(file);
}

void FilmAnalyze::FileWatcher::fileRemoved(Media::File const* file)
{
    Media::View<Media::File>::fileRemoved(file);
    cleanup(file);
}

void FilmAnalyze::FileWatcher::fileFailed(Media::File const* file)
{
    Media::View<Media::File>::fileFailed(file);
    cleanup(file);
}
