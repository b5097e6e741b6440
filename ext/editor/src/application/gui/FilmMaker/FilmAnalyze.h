#pragma once

#include "FilmBaseController.h"

#include "Media/View.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>
#include <vector>

class BeatDetectionHelper;
class SceneDetectionHelper;
class AbstractAnalyzeHelper;
namespace BeatDetection {
class Object;
}
namespace Media {
class File;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// Second stage of the film maker: splits every imported video or picture into one clip per scene and gives
// every music clip its beats. All analyses start together once every imported file is ready, and the analysed
// timeline is rebuilt only when none is busy; removals and moves of import clips are mirrored at once.
class FilmAnalyze : public QObject, public FilmBaseController
{
    Q_OBJECT
public:
    class FileWatcher;

    // How scenes are told apart.
    static constexpr double SCENE_THRESHOLD = 30.0;
    static constexpr long long MIN_SCENE_MS = 1000;
    static constexpr long long MAX_SCENE_MS = 4000;

    // A piece [from, to) of a source, in ms.
    struct Segment
    {
        long long from;
        long long to;
        bool operator==(Segment const& other) const { return from == other.from && to == other.to; }
    };
    // The scenes of a source of `sourceDuration` ms cut at `sceneTimes`; a last scene shorter than `minimum` joins
    // the one before it.
    static std::vector<Segment> cutScenes(
        std::set<long long> const& sceneTimes, long long sourceDuration, long long minimum);

    FilmAnalyze(Timeline::Object const* input, Film::Object const* film);
    ~FilmAnalyze() override;

    Timeline::Object const* analyzed() const { return m_analyzed; }
    bool inProcess() const;
    void updateProgress();
    void build();
    Timeline::Clip const* clipOfFile(Media::File const* file) const;

    using FilmBaseController::syncChanges;
    void syncChanges(
        Timeline::Object const* oldInput, Timeline::Object const* newInput, Timeline::Object* output) override;

    // Detection objects waiting or running, for those who follow the analysis.
    std::size_t pendingDetections() const { return m_sceneDetections.size() + m_beatDetections.size(); }

signals:
    void progressChanged(int progress);

protected:
    using ClipView::clipAdded;
    using ClipView::clipChanged;
    using FilmBaseController::clipChanged;
    void clipAdded(Timeline::Clip const* clip) override;
    void clipChanged(Timeline::Clip const* clip) override;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;

private:
    // Drops both detection objects of the file; a running detection is cancelled.
    void dropDetections(Media::File const* file);
    void watch(AbstractAnalyzeHelper* helper, Media::File const* file);

    Timeline::Object const* m_input = nullptr;
    Timeline::Object* m_analyzed = nullptr;
    std::map<Media::File const*, std::shared_ptr<SceneDetectionHelper>> m_sceneDetections;
    std::map<Media::File const*, std::shared_ptr<BeatDetectionHelper>> m_beatDetections;
    std::unique_ptr<FileWatcher> m_fileWatcher;
    std::unique_ptr<Vorlix::Util::Scheduler<FilmAnalyze>> m_progressScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<FilmAnalyze>> m_buildScheduler;
    // The beats the slaves carry.
    std::vector<std::unique_ptr<BeatDetection::Object>> m_rhythms;
};

// Drops the detection objects of a file that fails to open or leaves the media model.
class FilmAnalyze::FileWatcher : public Media::View<Media::File>
{
public:
    explicit FileWatcher(FilmAnalyze& owner);
    ~FileWatcher() override;
    void cleanup(Media::File const* file);

protected:
    using Media::View<Media::File>::fileFailed;
    using Media::View<Media::File>::fileRemoved;
    void fileRemoved(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;

private:
    FilmAnalyze& m_owner;
};
