#pragma once

#include "PubSub/Subscriber.h"
#include "Timeline/AddRequests.h"
#include "Timeline/ChangeStabilizationRequest.h"
#include "Timeline/Changes.h"
#include "Timeline/EditRequest.h"
#include "Timeline/OverlayAddRequest.h"
#include "Timeline/PlacementRules.h"
#include "Timeline/RecordedStateRequest.h"
#include "Timeline/SplitRequest.h"
#include "Timeline/View.h"

#include <QObject>
#include <QPair>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Media {
class File;
}
namespace StaticPreview {
class Object;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Timeline {

class SourceProvider;

// The single owner of every timeline: completes each proposed change with the placement rules before it is
// stored, owns the clips through one engine per clip, keeps one composition engine and one clip selection
// per timeline, and carries out the editing requests routed to its timelines. GUI thread only.
class Controller : public QObject,
                   public Timeline::View,
                   public PlacementRules,
                   public PubSub::Subscriber<FileAddRequest, OverlayAddRequest, SplitRequest, TransitionAddRequest,
                       ClipAddRequest, ChangeStabilizationRequest, EditRequest, RecordedStateRequest>
{
    Q_OBJECT
public:
    class ClipEngine;
    class SelectionEngine;
    class FileEngine;
    class ProgressEngine;
    class CpstEngine;
    class TransitionEngine;
    class StabSourceDesc;
    class OwnEdit;

    // Engines are deleted here, where their classes are complete.
    struct EngineDeleter
    {
        void operator()(ClipEngine* engine) const;
        void operator()(SelectionEngine* engine) const;
        void operator()(FileEngine* engine) const;
        void operator()(ProgressEngine* engine) const;
        void operator()(CpstEngine* engine) const;
        void operator()(TransitionEngine* engine) const;
        void operator()(SourceProvider* provider) const;
    };
    template <class T> using EnginePtr = std::unique_ptr<T, EngineDeleter>;
    using FileTrack = QPair<TrackTypes::TrackType, int>;
    using StabSources = std::map<Media::File const*, std::vector<StabSourceDesc>>;

    Controller();
    ~Controller() override;

    // Engines, for the engines and the tests; null until made.
    SourceProvider* sourceProvider() const { return m_sourceProvider.get(); }
    FileEngine* fileEngine() const { return m_fileEngine.get(); }
    TransitionEngine* transitionEngine() const { return m_transitionEngine.get(); }
    ProgressEngine* progressEngine() const { return m_progressEngine.get(); }
    SelectionEngine* selectionEngine() const { return m_selectionEngine.get(); }
    CpstEngine* cpstEngine(Timeline::Object const* timeline) const;
    ClipEngine* clipEngine(Timeline::Clip const* clip) const;
    std::map<Timeline::Object const*, EnginePtr<CpstEngine>> const& cpstEngines() const { return m_cpstEngines; }
    std::map<Timeline::Clip const*, EnginePtr<ClipEngine>> const& clipEngines() const { return m_clipEngines; }

    // The stored timelines this controller owns.
    std::vector<Timeline::Object const*> timelines() const;

    // The change pipeline, also run by the request handlers on their own edits.
    void processClipsAdded(Timeline::Object const* stored, Timeline::Object const* after);
    using PlacementRules::processClipsChanges;
    void processClipsRemoved(Timeline::Object const* before, Timeline::Object const* after);
    void cleanup(Timeline::Clip const* clip);
    void cleanup(Media::File const* file);
    void cleanup(std::vector<Timeline::Clip const*> const& clips);
    // The clips of the stored timeline that an edit of it no longer holds; cleaned up once it is applied.
    static std::vector<Timeline::Clip const*> leavingClips(
        Timeline::Object const* stored, Timeline::Object const* edited);

    // A new clip put into `edited` of `timeline` with `timing`: its engine is made, entered and takes the clip.
    ClipEngine* adoptClip(Timeline::Object const* timeline, Timeline::Clip const* clip, ClipTiming const& timing);

    // Schedules a rebuild of the timeline's composition; nothing without an engine for it.
    void invalidateComposition(Timeline::Object const* timeline);

    // File intake: what the file engine reports and the progress engine's cancel.
    void fileOpened(Media::File const* file);
    void fileFailed(Media::File const* file);
    void cancelFiles();

    // Deferred calls; each schedule merges with the others made before the call runs.
    void scheduleClipAdd();
    void scheduleCpstUpdate();
    void scheduleStabilizedClipUpdate();
    void scheduledClipAdd();
    void scheduledCpstUpdate();
    void scheduledStabilizedClipUpdate();

    // Opens an edit of a clip through the controller's clip view; its engine applies it on commit.
    Message::View<Timeline::Clip>::SetterChain clipChange(Timeline::Clip const* clip);
    // An edit of an owned timeline on a copy of it, stored as it is when it ends (the caller has run the rules) and
    // told to every view with what it changed.
    OwnEdit ownChange(Timeline::Object const* timeline);

    // The six routed requests.
    void notify(FileAddRequest const& request) override;
    void notify(OverlayAddRequest const& request) override;
    void notify(SplitRequest const& request) override;
    void notify(TransitionAddRequest const& request) override;
    void notify(ClipAddRequest const& request) override;
    void notify(ChangeStabilizationRequest const& request) override;
    void notify(EditRequest const& request) override;
    void notify(RecordedStateRequest const& request) override;

    // Files whose clips wait to be added, with where they go.
    std::list<Media::File const*> userFiles;
    std::map<Media::File const*, long long> fileTimes;
    std::map<Media::File const*, FileTrack> fileTracks;
    std::list<Media::File const*> filesToSelect;
    // Stabilized files being opened for clips, with the clips they are for.
    StabSources stabSources;

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;
    void addRequested(Timeline::Object* timeline) override;
    void changeRequested(Timeline::Object* current, Timeline::Object* edited) override;
    void removeRequested(Timeline::Object* timeline) override;

    void updateEffects(Timeline::Clip const* clip, ClipTiming const& newTiming) override;

private:
    // Puts the new state into the stored timeline, the previous one into `edited`, and tells every view;
    // `restored` when the new state is one the timeline held before.
    void store(Timeline::Object* stored, Timeline::Object* edited, bool restored = false);
    // A change request's pipeline; without `complete`, the placement rules leave `edited` as it is.
    void applyEdited(Timeline::Object* current, Timeline::Object* edited, bool complete);
    Types::String const* keepRequestPath(Types::String const* path);
    void addClips(Timeline::Object const* bindTo, Timeline::Object const* stored, Timeline::Object const* after);
    // Makes engines for the clips that have none, with their timings in `timings`.
    void adoptClips(Timeline::Object const* bindTo, std::vector<Timeline::Clip const*> const& clips,
        Timeline::Object const* timings);
    // Carries out proposed changes on the stored timeline itself, completed by the rules, and tells every view.
    void apply(Timeline::Object* stored, ProposedChanges const& proposal);
    void applyStabilizedFiles(Timeline::Object const* timeline, std::vector<Media::File const*> const& files);
    // The engines of each file, counted for a cleanup of many clips.
    using FileUsers = std::map<Media::File const*, std::size_t>;
    // A clip's cleanup with the counts, when there are any; they are dropped once anything else changed the engines.
    void cleanup(Timeline::Clip const* clip, std::optional<FileUsers>& users);
    // A file's cleanup given how many engines still use it.
    void cleanup(Media::File const* file, std::size_t users);

    // The previews the clip engines hold, each held by one engine; outlives the engines.
    std::set<StaticPreview::Object const*> m_heldPreviews;
    std::map<Timeline::Object const*, EnginePtr<CpstEngine>> m_cpstEngines;
    std::map<Timeline::Clip const*, EnginePtr<ClipEngine>> m_clipEngines;
    // While a batch of adopted clips hands its files over: the clips of each file, in the order of m_clipEngines,
    // and how many engines there were when it was made (any other count means the engines changed since).
    struct OpeningUsers
    {
        std::map<Media::File const*, std::vector<Timeline::Clip const*>> clips;
        std::size_t engines = 0;
    };
    std::optional<OpeningUsers> m_openingUsers;
    EnginePtr<FileEngine> m_fileEngine;
    EnginePtr<SourceProvider> m_sourceProvider;
    EnginePtr<TransitionEngine> m_transitionEngine;
    EnginePtr<ProgressEngine> m_progressEngine;
    EnginePtr<SelectionEngine> m_selectionEngine;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_clipAddCall;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_cpstUpdateCall;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_stabilizedClipUpdateCall;
    // The timeline each stabilized file was asked for, and the paths of the files made for the requests.
    std::map<Media::File const*, Timeline::Object const*> m_stabTimelines;
    std::vector<std::unique_ptr<Types::String>> m_stabPaths;
    // The paths of files made for add requests: a request's path lives only while it is delivered.
    std::vector<std::unique_ptr<Types::String>> m_requestPaths;
    // Added timelines that no setter chain handed over; removing a timeline deletes it.
    std::vector<std::unique_ptr<Timeline::Object>> m_leaving;
};

class Controller::OwnEdit
{
public:
    OwnEdit(Controller& controller, Timeline::Object* stored);
    OwnEdit(OwnEdit&& other);
    OwnEdit(OwnEdit const&) = delete;
    OwnEdit& operator=(OwnEdit const&) = delete;
    OwnEdit& operator=(OwnEdit&&) = delete;
    ~OwnEdit() noexcept(false);

    Timeline::Object* operator->() { return &m_edited; }
    Timeline::Object& operator*() { return m_edited; }
    Timeline::Object* edited() { return &m_edited; }

private:
    Controller& m_controller;
    Timeline::Object* m_stored;
    Timeline::Object m_edited;
    bool m_active;
    int m_uncaught;
};

// Splits one clip of an edited timeline; the new second part, or the clip itself when it refuses.
Timeline::Clip const* singleSplit(Timeline::Object* timeline, Timeline::Clip const* clip, long long offset);
// The same in an edit that copies nothing.
Timeline::Clip const* singleSplit(Timeline::Edit& edit, Timeline::Clip const* clip, long long offset);

} // namespace Timeline

// Users of `stabSources` need the entries complete.
#include "Timeline/StabSourceDesc.h"
