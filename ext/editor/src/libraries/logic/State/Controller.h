#pragma once

#include "Media/View.h"
#include "Report/Reporter.h"
#include "State/View.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QTimer;
class QUndoCommand;
class VUndoStack;

namespace Serialize {
class ObjectStorage;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace State {

// Keeps the project of every timeline a view asks about: where it is stored, whether the project
// and autosave files are current, its undo history and its clipboard. Publishes that state as one
// State::Object per asking view and carries out the project-state requests of the bus.
// GUI thread only.
class Controller : public QObject,
                   public Timeline::View,
                   public State::View<Timeline::Object>,
                   public Media::View<Media::Video>,
                   public Media::View<Media::Audio>,
                   public Report::Reporter
{
    Q_OBJECT
public:
    class Engine;
    class LoadEngine;
    class MessageHelper;
    class Clipboard;
    struct PasteContext;
    struct ClipInfo;
    struct FileInfo;
    class ClipCommand;
    class ReorderCommand;
    class TrackStateCommand;
    class AutosaveWriter;

    using StateRecord = State::Object<Timeline::Object>;
    using Timings = QMap<long long, Timeline::ClipTiming>;
    using Links = QMap<long long, QPair<long long, long long>>;
    using ObjectArchives = QMap<void const*, QByteArray>;
    // Monotonic milliseconds; autosave spacing is measured with it.
    using Clock = std::function<qint64()>;

    // With autosave, a 100 ms timer runs periodic() while a project waits for its autosave or one is being written.
    explicit Controller(bool autosave);
    ~Controller() override;

    // --- project state ---
    void markAsDirty(Timeline::Object const* timeline);
    void changeSaveState(Timeline::Object const* timeline, Types::String const& path, bool isSaved, bool isAutoSaved);
    void updateState(Timeline::Object const* timeline);
    void syncSlaveStates(Timeline::Object const* timeline);

    // Maps a project path to its autosave path and back, by literal suffix: the two never coincide.
    static Types::String savePath2autoSavePath(Types::String const& path);
    static Types::String autoSavePath2savePath(Types::String const& path);

    void prepare(Timeline::Object const* timeline);
    void ready(Timeline::Object const* timeline);
    void flush(Timeline::Object const* timeline);
    void save(Timeline::Object const* timeline, Types::String const& path);

    // --- loading ---
    void load(Timeline::Object const* target, Types::String const& path);
    void restore(Timeline::Object const* target);
    // Both take the loaded timeline's clips and links over into the target, leaving `loaded` without them, unless
    // the target has no project state.
    void load(Timeline::Object const* target, Types::String const& path, Timeline::Object* loaded);
    void load(Timeline::Object const* target, Timeline::Object* loaded);

    // --- undo registry (ControllerRegistry.cpp) ---
    void rememberClip(Timeline::Clip const* clip);
    void rememberFile(Media::File const* file);
    void slaughterClip(Timeline::Clip const* clip);
    void slaughterFile(Media::File const* file);
    void raiseClip(long long id, Timeline::Object const* timeline, Serialize::ObjectStorage& storage);
    void raiseFile(long long id, Serialize::ObjectStorage& storage);
    void forgetClip(long long id);
    // forgetClip of each id, with the files swept once at the end.
    void forgetClips(std::vector<long long> const& ids);
    void forgetFile(long long id);
    void cleanupFileInfos();

    // --- applying stored states (ControllerUndo.cpp) ---
    void reorder(
        Timeline::Object const* timeline, Timings const& current, Timings const& target, Links const& targetLinks);
    void trackState(Timeline::Object const* timeline, std::set<TrackTypes::TrackType> const& muted,
        std::set<TrackTypes::TrackType> const& hidden);
    void clip(long long id, Timeline::Clip const* target, ObjectArchives const& transitions,
        ObjectArchives const& overlays, ObjectArchives const& volumeEnvelopes, ObjectArchives const& cropEnvelopes,
        ObjectArchives const& moveEnvelopes, ObjectArchives const& beats, QList<QByteArray> const& effects);

    // --- change recording (ControllerUndo.cpp) ---
    QUndoCommand* scheduledCommand(Timeline::Object const* timeline);
    void commitScheduledCommands();
    // Parks every clip and media file of a timeline that goes away.
    void slaughterTimeline(Timeline::Object const* timeline);

    // --- history (ControllerUndo.cpp) ---
    void undo(Timeline::Object const* timeline);
    void redo(Timeline::Object const* timeline);
    void transactionStart(Timeline::Object const* timeline);
    void transactionCommit(Timeline::Object const* timeline);
    void transactionRollback(Timeline::Object const* timeline);
    void flushUndoStack(Timeline::Object const* timeline);
    VUndoStack* undoStack(Timeline::Object const* timeline) const;

    // --- clipboard (ControllerClipboard.cpp) ---
    void copy(Timeline::Object const* timeline);
    void cut(Timeline::Object const* timeline);
    void paste(Timeline::Object const* timeline, long long position);
    void pasteSubtree(long long id, long long parent, PasteContext& context);
    void pasteNode(long long id, long long parent, PasteContext& context);

    // --- queries and test seams ---
    Engine* engine(Timeline::Object const* timeline) const;
    void setClock(Clock clock);
    qint64 now() const;
    // Waits until no autosave write is in flight and its outcome has been applied.
    void waitForAutosave();
    // Off, changes told by a change set are heard as whole previous states, as views without change sets hear
    // them (a copy of the timeline when the change brought none); kept to compare both ways.
    bool followsChangeSets = true;

signals:
    void commited();

public slots:
    void periodic();

protected:
    // Timelines and their clips, video and audio settings. The changes are passed on to the
    // recording below; settings changes only mark the project modified.
    void timelineAdded(Timeline::Object const* timeline) override;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Object const* previous) override;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;
    void timelineRemoved(Timeline::Object const* timeline) override;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* previous) override;
    void videoChanged(Media::Video const* video, Media::Video const* previous) override;
    void audioChanged(Media::Audio const* audio, Media::Audio const* previous) override;

    // State records: views obtain them by add requests and give them back by remove requests.
    void addRequested(StateRecord* state) override;
    void removeRequested(StateRecord* state) override;
    void changeRequested(StateRecord* current, StateRecord* edited) override;

private:
    friend class AutosaveWriter;
    friend class LoadEngine;

    // Change recording of a timeline and a clip (ControllerUndo.cpp).
    void recordTimelineChange(Timeline::Object const* timeline, Timeline::Object const* previous);
    void recordTimelineChange(Timeline::Object const* timeline, Timeline::Changes const& changes);
    void recordClipChange(Timeline::Clip const* clip, Timeline::Clip const* previous);

    // One engine's autosave step of periodic(); false ends the pass.
    bool autosave(Engine& engine, qint64 at);
    void autosaveFinished(Timeline::Object const* timeline, quint64 generation, bool ok, QString const& path);
    // Tells the user, once per run of failures, that the autosave cannot be written.
    void autosaveFailed(Engine& engine, QString const& path);
    // Moves a newer crash autosave of a just-loaded project out of the way before writing over it.
    void setAsideStaleAutosave(Engine& engine);
    // The autosave file of an untitled project: "autosave.<ext>" for the first, numbered for later ones.
    Types::String untitledAutoSavePath(Engine& engine);
    Types::String expectedAutoSavePath(Engine& engine);
    void releaseUntitledNumber(Engine& engine);
    // Applies the outcome of a finished autosave write, waiting for it when asked to.
    void collectAutosave(bool wait);
    // Starts the autosave timer when it sleeps.
    void wakeAutosave();
    void retireEngine(std::unique_ptr<Engine> engine);

public:
    // The project the last run worked on; the first timeline added offers its autosave, when one was
    // left behind, before an untitled project's.
    Types::String lastProject;
    std::unique_ptr<MessageHelper> messageHelper;
    // One per timeline whose state was asked for, by the timeline's address.
    std::map<Timeline::Object const*, std::unique_ptr<Engine>> engines;

    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> commitScheduler;
    bool applying = false;
    long long nextClipId = 1;
    long long nextFileId = 1;
    QMap<long long, ClipInfo> clipInfos;
    QMap<Timeline::Clip const*, ClipInfo*> clipInfoOf;
    QMap<long long, FileInfo> fileInfos;
    QMap<Media::File const*, FileInfo*> fileInfoOf;

private:
    QTimer* m_timer = nullptr;
    Clock m_clock;
    std::unique_ptr<AutosaveWriter> m_autosaveWriter;
    // Engines of removed timelines, deleted when control returns to the event loop.
    std::vector<std::unique_ptr<Engine>> m_dying;
    // Numbers given to untitled projects' autosave files; 0 is the plain "autosave.<ext>".
    std::set<int> m_untitledNumbers;
};

} // namespace State

// The nested types, for every user of the controller. The undo commands are not among them: they are
// Qt's undo commands, which Qt 5 keeps in its widgets module (State/UndoCommands.h).
#include "State/Clipboard.h"
#include "State/Registry.h"
