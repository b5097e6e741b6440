#include "gui/MainWindow/TimelineProvider.h"

#include "gui/MainWindow/Autotester.h"
#include "handler/FileOpenHandler.h"
#include "handler/FileStabilizeHandler.h"
#include "ui_MainWindow.h"
#include "util/Actions/ControlAvailabilityController.h"

#include "CompositionProvider.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/View.h"
#include "Filesystem.h"
#include "Media/View.h"
#include "Player/PlayerControlPanel.h"
#include "Selection/Set.h"
#include "Stabilization/Object.h"
#include "State/LoadState.h"
#include "State/Object.h"
#include "State/StateViews.h"
#include "State/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"
#include "Util/Scheduler.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMap>
#include <QPointer>

#include <glog/logging.h>

#include <sys/stat.h>

#include <list>

namespace {

using LoadState = State::LoadState<Timeline::Object>;
using StateRecord = State::Object<Timeline::Object>;

// A project can be read only from an existing regular file (no folder, pipe or device).
bool isRegularFile(QString const& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

class MainWindow::TimelineProvider::Impl : public QObject,
                                          public Timeline::View,
                                          public State::View<Timeline::Object>,
                                          public Media::View<Media::Video>,
                                          public Media::View<Media::Audio>
{
public:
    class CompositionObserver;
    class LoadStateObserver;

    Impl(TimelineProvider* provider, MainWindow* window);
    ~Impl() override;

    void loadFailed(QString const& path);
    void loadFailedObsolete(QString const& path);
    void loadEnded();

    Timeline::Object const* timeline = nullptr;
    StateRecord record;
    CompositionObserver* compositionObserver = nullptr;
    LoadStateObserver* loadStateObserver = nullptr;
    FileOpenHandler* fileOpenHandler = nullptr;
    QPointer<MainWindow> window;
    QEventLoop loadLoop;
    bool busy = false;
    bool loopDone = false;

protected:
    using State::View<Timeline::Object>::stateChanged;
    void stateChanged(StateRecord const* record, StateRecord const* before) override;
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    using Timeline::View::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before, Timeline::Clip const* after) override;
    using Media::View<Media::Video>::videoChanged;
    void videoChanged(Media::Video const*, Media::Video const*) override { scheduleInfo(); }
    using Media::View<Media::Audio>::audioChanged;
    void audioChanged(Media::Audio const*, Media::Audio const*) override { scheduleInfo(); }

public:
    void scheduleInfo()
    {
        if (window)
            window->scheduleProjectInfoUpdate();
    }
};

// Follows the composition of the project timeline.
class MainWindow::TimelineProvider::Impl::CompositionObserver : public QObject, public Composition::View
{
public:
    explicit CompositionObserver(Impl* impl)
        : PubSub::Agent("TimelineProvider::CompositionObserver")
        , QObject(impl)
        , m_impl(impl)
    { }
    ~CompositionObserver() override
    {
        if (m_composition)
            compositionForget(m_composition);
    }

    void setComposition(Composition::Object const* composition)
    {
        if (m_composition && m_composition != composition)
            compositionForget(m_composition);
        if (composition && !compositionIsObserved(composition))
            compositionObserve(composition);
        m_composition = composition;
    }

protected:
    using Composition::View::compositionChanged;
    using Composition::View::rangeChanged;
    void compositionChanged() override { m_impl->scheduleInfo(); }
    void rangeChanged(Composition::Object const*) override { m_impl->scheduleInfo(); }

private:
    Impl* m_impl;
    Composition::Object const* m_composition = nullptr;
};

// Settles the loads of the project timeline: missing files, failures, adapted projects.
class MainWindow::TimelineProvider::Impl::LoadStateObserver : public QObject,
                                                             public State::LoadStateView<Timeline::Object>
{
public:
    explicit LoadStateObserver(Impl* impl)
        : PubSub::Agent("TimelineProvider::LoadStateObserver")
        , QObject(impl)
        , m_impl(impl)
        , m_scheduler(this, &LoadStateObserver::resolve, 0)
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~LoadStateObserver() override { observerAdder().unsubscribeAll(objectTypeName()); }

    void resolve();
    bool sawLoadState = false;

protected:
    // Only the loads of this provider's own timeline are its business.
    bool ours(LoadState const* state) const { return state && state->target && state->target == m_impl->timeline; }
    void loadStateAdded(LoadState const* state) override
    {
        if (ours(state))
            sawLoadState = true;
    }
    void loadStateChanged(LoadState const* state, LoadState const* before, LoadState const* after) override
    {
        if (!ours(state))
            return;
        if (!before->isStarted && after->isStarted)
            m_scheduler.schedule();
    }
    void loadStateRemoved(LoadState const* state) override;

private:
    void request(LoadState const* state, std::function<void(LoadState&)> const& edit)
    {
        auto chain = change(state);
        edit(*chain);
    }

    Impl* m_impl;
    Vorlix::Util::Scheduler<LoadStateObserver> m_scheduler;
};

void MainWindow::TimelineProvider::Impl::LoadStateObserver::resolve()
{
    std::vector<LoadState const*> states;
    for (auto const& entry : knownObjects()) {
        if (ours(entry.first))
            states.push_back(entry.first);
    }
    for (LoadState const* state : states) {
        if (!knows(state))
            continue;
        QString const path = state->path ? QString(*state->path) : QString();
        if (state->isFailed) {
            if (state->isObsolete)
                m_impl->loadFailedObsolete(path);
            else
                m_impl->loadFailed(path);
        } else {
            QStringList missing;
            for (auto const& entry : state->invalidPath2updatedPath) {
                if (entry.first && !missing.contains(*entry.first))
                    missing << *entry.first;
            }
            QMap<QString, QString> found;
            bool const completed = Filesystem::findMissingFiles(missing, found);
            if (!completed && knows(state))
                request(state, [](LoadState& edited) { edited.isAborted = true; });
            if (!knows(state) || state->isFailed || state->isAborted)
                return;
            std::list<Types::String> replacements;
            request(state, [&](LoadState& edited) {
                for (auto& entry : edited.invalidPath2updatedPath) {
                    if (!entry.first)
                        continue;
                    replacements.emplace_back(found.value(*entry.first));
                    entry.second = &replacements.back();
                }
            });
        }
        if (!knows(state))
            continue;
        if (state->isAdapted && m_impl->window)
            m_impl->window->showProjectAdaptedVersion();
        if (knows(state))
            request(state, [](LoadState& edited) { edited.isFinished = true; });
    }
}

void MainWindow::TimelineProvider::Impl::LoadStateObserver::loadStateRemoved(LoadState const* state)
{
    if (!ours(state))
        return;
    bool stabilizedMissing = state->isStabilizedMissing;
    for (auto const& entry : knownObjects())
        stabilizedMissing = stabilizedMissing || (ours(entry.first) && entry.first->isStabilizedMissing);
    if (stabilizedMissing && m_impl->window)
        m_impl->window->showMissingStabilizedFilesError();
    m_impl->loadEnded();
}

MainWindow::TimelineProvider::Impl::Impl(TimelineProvider* provider, MainWindow* window)
    : PubSub::Agent("TimelineProvider")
    , QObject(provider)
    , window(window)
{
    compositionObserver = new CompositionObserver(this);
    loadStateObserver = new LoadStateObserver(this);
    fileOpenHandler = new FileOpenHandler(window);
    {
        Message::View<Timeline::Object>::SetterChain chain(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        timeline = chain.edited();
    }
    // Without a timeline controller nobody adopts the timeline, and it is gone.
    if (!Timeline::View::timelineIsObserved(timeline)) {
        LOG(ERROR) << "No timeline controller adopted the project timeline";
        timeline = nullptr;
        return;
    }
    record.target = timeline;
    State::View<Timeline::Object>::doAdd(&record, false);
    Media::View<Media::Video>::videoObserve(timeline);
    Media::View<Media::Audio>::audioObserve(timeline);
    if (window) {
        window->form()->playerControlPanel->setComposition(timeline->composition);
        window->controlAvailability()->setPlayback(window->form()->playerControlPanel->playback());
        window->scheduleProjectInfoUpdate();
    }
    fileOpenHandler->setTimeline(timeline);
}

MainWindow::TimelineProvider::Impl::~Impl()
{
    if (!timeline)
        return;
    Media::View<Media::Audio>::audioForget(timeline);
    Media::View<Media::Video>::videoForget(timeline);
    if (State::View<Timeline::Object>::knows(&record))
        State::View<Timeline::Object>::doRemove(&record);
    if (Timeline::View::timelineIsObserved(timeline))
        Timeline::Details::ObjectViewBase::doRemove(timeline);
}

void MainWindow::TimelineProvider::Impl::stateChanged(StateRecord const* now, StateRecord const* before)
{
    scheduleInfo();
    if (!window || !now || !before)
        return;
    bool const savedNow = now->isSaved && !before->isSaved;
    bool const autoSavedNow = now->isAutoSaved && !before->isAutoSaved;
    if (now->isSaved != before->isSaved || now->isAutoSaved != before->isAutoSaved)
        window->updateSaveState(savedNow, autoSavedNow);
}

void MainWindow::TimelineProvider::Impl::timelineChanged(
    Timeline::Object const* changed, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(changed, before, after);
    if (!window || !before || !after || before->composition == after->composition)
        return;
    compositionObserver->setComposition(after->composition);
    window->projectCompositionProvider()->setComposition(after->composition);
    scheduleInfo();
}

void MainWindow::TimelineProvider::Impl::clipChanged(
    Timeline::Clip const*, Timeline::Clip const* before, Timeline::Clip const* after)
{
    if (before && after && before->broken != after->broken)
        scheduleInfo();
}

void MainWindow::TimelineProvider::Impl::loadFailed(QString const& path)
{
    if (!window)
        return;
    window->showProjectLoadError(path);
    loopDone = true;
    loadLoop.quit();
    if (window && window->autotester() && window->autotester()->isTestMode())
        window->autotester()->projectLoadFailed();
}

void MainWindow::TimelineProvider::Impl::loadFailedObsolete(QString const& path)
{
    if (!window)
        return;
    window->showProjectLoadObsoleteError(path);
    loopDone = true;
    loadLoop.quit();
    if (window && window->autotester() && window->autotester()->isTestMode())
        window->autotester()->projectLoadFailed();
}

void MainWindow::TimelineProvider::Impl::loadEnded()
{
    busy = false;
    loopDone = true;
    loadLoop.quit();
}

// ---------------------------------------------------------------------------------------------

MainWindow::TimelineProvider::TimelineProvider(MainWindow* window)
    : QObject(window)
    , m_impl(new Impl(this, window))
{ }

MainWindow::TimelineProvider::~TimelineProvider()
{
    delete m_impl;
}

Timeline::Object const* MainWindow::TimelineProvider::timeline() const
{
    return m_impl->timeline;
}

State::Object<Timeline::Object> const* MainWindow::TimelineProvider::stateRecord() const
{
    return &m_impl->record;
}

std::set<Timeline::Clip const*> MainWindow::TimelineProvider::selectedItems() const
{
    Timeline::Object const* timeline = m_impl->timeline;
    if (!timeline || !timeline->selection)
        return {};
    return timeline->selection->items;
}

void MainWindow::TimelineProvider::selectItem(Timeline::Clip const* clip)
{
    Timeline::Object const* timeline = m_impl->timeline;
    if (!timeline || !timeline->selection)
        return;
    auto chain = m_impl->Selection::View<Timeline::Clip>::change(timeline->selection);
    chain->items = {clip};
}

long long MainWindow::TimelineProvider::markerPosition() const
{
    Timeline::Object const* timeline = m_impl->timeline;
    if (!timeline || !timeline->composition || !timeline->composition->marker)
        return 0;
    return timeline->composition->marker->position;
}

QString MainWindow::TimelineProvider::projectPath() const
{
    return m_impl->record.savePath ? QString(*m_impl->record.savePath) : QString();
}

QString MainWindow::TimelineProvider::projectNameOf(QString const& path)
{
    if (path.isEmpty())
        return QString();
    QString const name = QFileInfo(path).fileName();
    int const dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString MainWindow::TimelineProvider::projectName() const
{
    return projectNameOf(projectPath());
}

bool MainWindow::TimelineProvider::isModified() const
{
    return !m_impl->record.isSaved;
}

bool MainWindow::TimelineProvider::hasAutoSave() const
{
    return m_impl->record.autoSavePath != nullptr;
}

void MainWindow::TimelineProvider::loadAutoSave()
{
    if (m_impl->record.autoSavePath)
        load(*m_impl->record.autoSavePath);
}

void MainWindow::TimelineProvider::prepare()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::prepare(m_impl->timeline);
}

void MainWindow::TimelineProvider::ready()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::ready(m_impl->timeline);
}

void MainWindow::TimelineProvider::flush()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::flush(m_impl->timeline);
}

bool MainWindow::TimelineProvider::save(QString const& path)
{
    if (path.isEmpty() || !m_impl->timeline)
        return false;
    m_impl->State::View<Timeline::Object>::save(m_impl->timeline, Types::String(path));
    if (m_impl->record.isSaved && m_impl->window) {
        QSet<QString> stabilized;
        for (auto const& entry : m_impl->timeline->clips) {
            Stabilization::Object const* stabilization = entry.first->stabilization;
            if (stabilization && stabilization->pathStabilized)
                stabilized.insert(*stabilization->pathStabilized);
        }
        m_impl->window->fileStabilizeHandler()->keepFiles(stabilized, path);
    }
    m_impl->scheduleInfo();
    return m_impl->record.isSaved;
}

void MainWindow::TimelineProvider::load(QString const& path)
{
    if (!m_impl->timeline)
        return;
    if (!isRegularFile(path)) {
        LOG(WARNING) << "Not a project file that can be read: " << path.toStdString();
        if (m_impl->window)
            m_impl->window->showProjectLoadError(path);
        return;
    }
    LOG(INFO) << "Loading project " << path.toStdString();
    m_impl->loadStateObserver->sawLoadState = false;
    m_impl->loopDone = false;
    m_impl->busy = true;
    m_impl->State::View<Timeline::Object>::load(m_impl->timeline, Types::String(path));
    m_impl->scheduleInfo();
    if (!m_impl->loadStateObserver->sawLoadState) {
        // Nobody took the load: there is nothing to wait for.
        LOG(ERROR) << "The project state service did not start loading " << path.toStdString();
        m_impl->busy = false;
        if (m_impl->window)
            m_impl->window->showProjectLoadError(path);
        return;
    }
    if (!m_impl->loopDone)
        m_impl->loadLoop.exec();
    LOG(INFO) << "Loading of " << path.toStdString() << " ended";
}

void MainWindow::TimelineProvider::startTransaction()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::startTransaction(m_impl->timeline);
}

void MainWindow::TimelineProvider::commitTransaction()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::commitTransaction(m_impl->timeline);
}

void MainWindow::TimelineProvider::rollbackTransaction()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::rollbackTransaction(m_impl->timeline);
}

void MainWindow::TimelineProvider::executeUndo()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::undo(m_impl->timeline);
}

void MainWindow::TimelineProvider::executeRedo()
{
    if (m_impl->timeline)
        m_impl->State::View<Timeline::Object>::redo(m_impl->timeline);
}

bool MainWindow::TimelineProvider::isBusy() const
{
    return m_impl->busy;
}

void MainWindow::TimelineProvider::disableMainWindowUpdates()
{
    m_impl->window = nullptr;
}
