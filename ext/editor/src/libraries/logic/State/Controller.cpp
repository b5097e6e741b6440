#include "State/Controller.h"

#include "Bundle/ProjectBundle.h"
#include "State/AtomicFile.h"
#include "State/AutosaveWriter.h"
#include "State/BundleBytes.h"
#include "State/Engine.h"
#include "State/LoadEngine.h"
#include "State/MessageHelper.h"
#include "Timeline/Cloner.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "VUndoStack.h"

#include <Settings.h>
#include <Util/Scheduler.h>

#include <corebase/Exception.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace State {

namespace {
qint64 const kAutosaveSpacingMs = 10000;

QString autosaveWord()
{
    return QStringLiteral("autosave");
}

QString extensionOf(QString const& path)
{
    return path.isEmpty() ? Settings::projectFileExtension() : QFileInfo(path).suffix();
}

QString autosaveTail(QString const& ext)
{
    return QStringLiteral("%1.%2").arg(autosaveWord(), ext);
}

// "autosave-<n>.<ext>": the autosave of a later untitled project.
bool isNumberedUntitledName(QString const& name, QString const& ext)
{
    QString const head = autosaveWord() + QLatin1Char('-');
    QString const end = QLatin1Char('.') + ext;
    if (!name.startsWith(head) || !name.endsWith(end) || name.size() <= head.size() + end.size())
        return false;
    QString const number = name.mid(head.size(), name.size() - head.size() - end.size());
    for (QChar const c : number)
        if (!c.isDigit())
            return false;
    return true;
}

bool sameState(Controller::StateRecord const& a, Controller::StateRecord const& b)
{
    return a.target == b.target && a.savePath == b.savePath && a.autoSavePath == b.autoSavePath
        && a.canUndo == b.canUndo && a.canRedo == b.canRedo && a.canPaste == b.canPaste && a.isSaved == b.isSaved
        && a.isAutoSaved == b.isAutoSaved;
}

void copyState(Controller::StateRecord& to, Controller::StateRecord const& from)
{
    to.target = from.target;
    to.savePath = from.savePath;
    to.autoSavePath = from.autoSavePath;
    to.canUndo = from.canUndo;
    to.canRedo = from.canRedo;
    to.canPaste = from.canPaste;
    to.isSaved = from.isSaved;
    to.isAutoSaved = from.isAutoSaved;
}

QString translated(char const* text)
{
    return QCoreApplication::translate("State::Controller", text);
}
} // namespace

// --- frame ---

Controller::Controller(bool autosave)
    : PubSub::Agent("State::Controller")
    , messageHelper(std::make_unique<MessageHelper>(*this))
    , commitScheduler(
          std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::commitScheduledCommands, 0))
    , m_autosaveWriter(std::make_unique<AutosaveWriter>())
{
    auto const elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    m_clock = [elapsed] { return elapsed->elapsed(); };

    Message::View<StateRecord>::ownerAdder().subscribeAll(Message::View<StateRecord>::objectTypeName());
    if (autosave) {
        m_timer = new QTimer(this);
        m_timer->setInterval(100);
        connect(m_timer, &QTimer::timeout, this, &Controller::periodic);
    }
}

Controller::~Controller()
{
    try {
        if (m_timer)
            m_timer->stop();
        collectAutosave(true);
        m_dying.clear();
        while (!engines.empty()) {
            auto it = engines.begin();
            std::unique_ptr<Engine> engine = std::move(it->second);
            engines.erase(it);
            releaseUntitledNumber(*engine);
            engine.reset();
        }
        auto& owner = Message::View<StateRecord>::ownerAdder();
        if (owner.isSubscribed(Message::View<StateRecord>::objectTypeName()))
            owner.unsubscribeAll(Message::View<StateRecord>::objectTypeName());
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while closing the project state: " << error.what();
    } catch (...) {
        LOG(ERROR) << "Error while closing the project state";
    }
}

Controller::Engine* Controller::engine(Timeline::Object const* timeline) const
{
    auto it = engines.find(timeline);
    return it == engines.end() ? nullptr : it->second.get();
}

void Controller::setClock(Clock clock)
{
    if (clock)
        m_clock = std::move(clock);
}

qint64 Controller::now() const
{
    return m_clock();
}

// --- paths ---

Types::String Controller::savePath2autoSavePath(Types::String const& path)
{
    QString const ext = extensionOf(path);
    QString const tail = autosaveTail(ext);
    if (path.isEmpty())
        return Types::String(Settings::projectPath() + QDir::separator() + tail);
    // Literal: the suffix is text, never a pattern, so the result always differs from the path.
    if (!ext.isEmpty() && path.endsWith(ext))
        return Types::String(path.left(path.size() - ext.size()) + tail);
    return Types::String(path + tail);
}

Types::String Controller::autoSavePath2savePath(Types::String const& path)
{
    QString const ext = extensionOf(path);
    QString const tail = autosaveTail(ext);
    QString const name = QFileInfo(path).fileName();
    if (name == tail || isNumberedUntitledName(name, ext))
        return Types::String();
    if (path.endsWith(tail))
        return Types::String(path.left(path.size() - tail.size()) + ext);
    return path;
}

Types::String Controller::untitledAutoSavePath(Engine& engine)
{
    if (engine.untitledNumber < 0) {
        int number = 0;
        if (m_untitledNumbers.count(0)) {
            number = 2;
            while (m_untitledNumbers.count(number))
                ++number;
        }
        engine.untitledNumber = number;
        m_untitledNumbers.insert(number);
    }
    Types::String const plain = savePath2autoSavePath(Types::String());
    if (engine.untitledNumber == 0)
        return plain;
    QString const ext = Settings::projectFileExtension();
    return Types::String(QFileInfo(plain).absolutePath() + QDir::separator()
        + QStringLiteral("%1-%2.%3").arg(autosaveWord()).arg(engine.untitledNumber).arg(ext));
}

void Controller::releaseUntitledNumber(Engine& engine)
{
    if (engine.untitledNumber >= 0)
        m_untitledNumbers.erase(engine.untitledNumber);
    engine.untitledNumber = -1;
}

Types::String Controller::expectedAutoSavePath(Engine& engine)
{
    if (engine.savePath.isEmpty())
        return untitledAutoSavePath(engine);
    releaseUntitledNumber(engine);
    return savePath2autoSavePath(engine.savePath);
}

// --- state ---

void Controller::markAsDirty(Timeline::Object const* timeline)
{
    if (Engine* e = engine(timeline))
        changeSaveState(timeline, e->savePath, false, false);
}

void Controller::changeSaveState(
    Timeline::Object const* timeline, Types::String const& path, bool isSaved, bool isAutoSaved)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    if (path != e->savePath) {
        collectAutosave(true);
        setAsideStaleAutosave(*e);
        e->savePath = path;
        Types::String const next = expectedAutoSavePath(*e);
        // The autosave follows the project to its new name; there may be none to move.
        if (!e->autoSavePath.isEmpty() && e->autoSavePath != next)
            QFile::rename(e->autoSavePath, next);
        e->autoSavePath = next;
    }
    e->state.isSaved = isSaved;
    e->state.isAutoSaved = isAutoSaved;
    if (!isAutoSaved) {
        ++e->generation;
        wakeAutosave();
    }
    updateState(timeline);
}

void Controller::updateState(Timeline::Object const* timeline)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    e->state.canUndo = e->undoStack->canUndo();
    e->state.canRedo = e->undoStack->canRedo();
    e->state.canPaste = !e->clipboard.clips.isEmpty();
    e->state.savePath = e->savePath.isEmpty() ? nullptr : &e->savePath;
    e->state.autoSavePath = e->autoSavePath.isEmpty() ? nullptr : &e->autoSavePath;
    syncSlaveStates(timeline);
}

void Controller::syncSlaveStates(Timeline::Object const* timeline)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    // A copy: a hook of a view may give its record back while the set is walked.
    std::set<StateRecord*> const slaves = e->slaveStates;
    for (StateRecord* slave : slaves) {
        if (!e->slaveStates.count(slave) || sameState(*slave, e->state))
            continue;
        StateRecord edited(*slave);
        copyState(edited, e->state);
        Message::View<StateRecord>::doChange(slave, &edited);
    }
}

void Controller::addRequested(StateRecord* state)
{
    if (state && state->target) {
        if (!Timeline::View::timelineIsObserved(state->target))
            Timeline::View::timelineObserve(state->target);
        if (Engine* e = engine(state->target)) {
            copyState(*state, e->state);
            e->slaveStates.insert(state);
        }
    }
    Message::View<StateRecord>::addRequested(state);
}

void Controller::removeRequested(StateRecord* state)
{
    for (auto& entry : engines)
        entry.second->slaveStates.erase(state);
    Message::View<StateRecord>::removeRequested(state);
}

void Controller::changeRequested(StateRecord*, StateRecord*)
{
    // Views only read the state.
}

// --- timelines ---

void Controller::timelineAdded(Timeline::Object const* timeline)
{
    if (!timeline || engines.count(timeline))
        return;
    auto created = std::make_unique<Engine>(timeline);
    Engine& e = *created;
    engines[timeline] = std::move(created);
    Media::View<Media::Video>::videoObserve(timeline);
    Media::View<Media::Audio>::audioObserve(timeline);
    // An autosave left behind by the last run can be offered for restoring: the last project's first.
    Types::String const last = lastProject;
    lastProject = Types::String();
    if (!last.isEmpty()) {
        Types::String const ofLast = savePath2autoSavePath(last);
        if (QFile::exists(ofLast)) {
            e.autoSavePath = ofLast;
            updateState(timeline);
            return;
        }
    }
    Types::String const untitled = untitledAutoSavePath(e);
    if (QFile::exists(untitled)) {
        e.autoSavePath = untitled;
        updateState(timeline);
    }
}

void Controller::timelineChanged(Timeline::Object const* timeline, Timeline::Object const* previous)
{
    if (engine(timeline))
        recordTimelineChange(timeline, previous);
}

void Controller::timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    if (!followsChangeSets) {
        Timeline::Details::ObjectViewBase::timelineChanged(timeline, changes);
        return;
    }
    // As the hooks with the previous state: the clips followed first, then the change recorded.
    followChanges(timeline, changes);
    if (engine(timeline))
        recordTimelineChange(timeline, changes);
}

void Controller::timelineRemoved(Timeline::Object const* timeline)
{
    auto it = engines.find(timeline);
    if (it == engines.end())
        return;
    collectAutosave(true);
    Media::View<Media::Video>::videoForget(timeline);
    Media::View<Media::Audio>::audioForget(timeline);
    Engine& e = *it->second;
    std::set<StateRecord*> const slaves = e.slaveStates;
    for (StateRecord* slave : slaves) {
        StateRecord edited(*slave);
        edited.target = nullptr;
        Message::View<StateRecord>::doChange(slave, &edited);
    }
    slaughterTimeline(timeline);
    std::unique_ptr<Engine> removed = std::move(it->second);
    engines.erase(it);
    retireEngine(std::move(removed));
}

void Controller::retireEngine(std::unique_ptr<Engine> engine)
{
    releaseUntitledNumber(*engine);
    engine->slaveStates.clear();
    m_dying.push_back(std::move(engine));
    QTimer::singleShot(0, this, [this] { m_dying.clear(); });
}

void Controller::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* previous)
{
    if (clip && engine(clip->timeline))
        recordClipChange(clip, previous);
}

void Controller::videoChanged(Media::Video const* video, Media::Video const*)
{
    for (auto const& entry : engines)
        if (static_cast<Media::Video const*>(entry.first) == video)
            markAsDirty(entry.first);
}

void Controller::audioChanged(Media::Audio const* audio, Media::Audio const*)
{
    for (auto const& entry : engines)
        if (static_cast<Media::Audio const*>(entry.first) == audio)
            markAsDirty(entry.first);
}

// --- new project ---

void Controller::prepare(Timeline::Object const* timeline)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    commitScheduledCommands();
    // Until ready, the timeline is half built: nothing of it goes into an autosave.
    collectAutosave(true);
    e->autosaveSuspended = true;
    e->undoStack->startTransaction();
    updateState(timeline);
    auto edit = Timeline::View::timelineChange(timeline);
    *edit = Timeline::Object();
}

void Controller::ready(Timeline::Object const* timeline)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    commitScheduledCommands();
    e->undoStack->commitTransaction();
    markAsDirty(timeline);
    updateState(timeline);
    commitScheduledCommands();
    e->undoStack->clear();
    e->clipboard.clear();
    e->checkStaleAutosave = false;
    changeSaveState(timeline, Types::String(), true, true);
    e->autosaveSuspended = false;
}

void Controller::flush(Timeline::Object const* timeline)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    collectAutosave(true);
    if (!e->autoSavePath.isEmpty()) {
        QFile::remove(e->autoSavePath);
        e->autoSavePath.clear();
    }
}

// --- saving ---

void Controller::save(Timeline::Object const* timeline, Types::String const& path)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    // An autosave write still in flight finishes first; it never races with the save.
    collectAutosave(true);
    QString const tmp = QStringLiteral("%1.tmp").arg(path);
    bool written = false;
    bool ok = false;
    QString failure;
    try {
        written = !path.isEmpty() && WriteBundle(tmp, timeline, &failure);
        ok = written && AtomicFile::commit(tmp, path, &failure);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while saving " << path.toStdString() << ": " << error.what();
        failure = QString::fromLocal8Bit(error.what());
        written = ok = false;
    }
    if (ok) {
        setAsideStaleAutosave(*e);
        // Saved onto its own autosave file, the project is that file now: it stays.
        if (!e->autoSavePath.isEmpty() && !AtomicFile::samePath(e->autoSavePath, path))
            QFile::remove(e->autoSavePath);
        e->autoSavePath.clear();
        changeSaveState(timeline, path, true, true);
        return;
    }
    // The target keeps its previous content: the temporary file is the only thing to drop.
    QFile::remove(tmp);
    Types::String const caption(translated("Can not save project file"));
    // What stood in the way (a full disk, a folder without permission) comes after the path.
    Types::String const text(failure.isEmpty()
            ? translated("<p>Can not save project on path</p><p>%1</p>").arg(path.toHtmlEscaped())
            : translated("<p>Can not save project on path</p><p>%1</p><p>%2</p>")
                  .arg(path.toHtmlEscaped(), failure.toHtmlEscaped()));
    fault(&caption, &text);
}

// --- autosave ---

void Controller::periodic()
{
    collectAutosave(false);
    // One write at a time; the next pass goes on when it is done.
    if (m_autosaveWriter->busy())
        return;
    qint64 const at = now();
    bool waiting = false;
    for (auto& entry : engines) {
        Engine& e = *entry.second;
        if (e.state.isAutoSaved || e.autosaveSuspended)
            continue;
        waiting = true;
        if (e.lastAutoSave && at - *e.lastAutoSave < kAutosaveSpacingMs)
            continue;
        autosave(e, at);
        // A write was started or failed: either way this pass is over.
        return;
    }
    // Nothing to write: an idle editor is not woken ten times a second; the next change wakes the timer.
    if (!waiting && m_timer)
        m_timer->stop();
}

void Controller::wakeAutosave()
{
    if (m_timer && !m_timer->isActive())
        m_timer->start();
}

bool Controller::autosave(Engine& e, qint64 at)
{
    Types::String const expected = expectedAutoSavePath(e);
    if (e.checkStaleAutosave)
        setAsideStaleAutosave(e);
    if (e.autoSavePath != expected) {
        if (!e.autoSavePath.isEmpty())
            QFile::remove(e.autoSavePath);
        e.autoSavePath = expected;
    }
    // Taken before writing, so that a failed attempt waits its turn as well.
    e.lastAutoSave = at;
    BundleEntries entries;
    try {
        entries = BundleContent(e.timeline);
    } catch (boost::exception const& error) {
        LOG(ERROR) << "Error while operating with archive: " << boost::diagnostic_information(error);
        autosaveFailed(e, e.autoSavePath);
        updateState(e.timeline);
        return false;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while operating with archive: " << error.what();
        autosaveFailed(e, e.autoSavePath);
        updateState(e.timeline);
        return false;
    }
    AutosaveWriter::Job job;
    job.timeline = e.timeline;
    job.generation = e.generation;
    job.path = e.autoSavePath;
    m_autosaveWriter->start(job, std::move(entries));
    return true;
}

void Controller::collectAutosave(bool wait)
{
    if (!m_autosaveWriter || !m_autosaveWriter->busy())
        return;
    if (!wait && !m_autosaveWriter->isFinished())
        return;
    auto const [job, ok] = m_autosaveWriter->take();
    autosaveFinished(job.timeline, job.generation, ok, job.path);
}

void Controller::autosaveFinished(Timeline::Object const* timeline, quint64 generation, bool ok, QString const& path)
{
    Engine* e = engine(timeline);
    if (!e)
        return;
    // A change made while the bytes were being written still waits for the next autosave.
    if (ok && e->generation == generation)
        e->state.isAutoSaved = true;
    if (ok)
        e->autosaveFailureReported = false;
    else
        autosaveFailed(*e, path);
    updateState(timeline);
}

void Controller::autosaveFailed(Engine& e, QString const& path)
{
    if (e.autosaveFailureReported)
        return;
    e.autosaveFailureReported = true;
    // From the event loop: the failure is often found in the middle of another operation, which a
    // modal alert must not interrupt.
    QTimer::singleShot(0, this, [this, path] {
        Types::String const caption(translated("Can not autosave project file"));
        Types::String const text(translated("<p>Can not autosave project on path</p><p>%1</p>"
                                            "<p>Changes are kept only when the project is saved.</p>")
                                     .arg(path.toHtmlEscaped()));
        fault(&caption, &text);
    });
}

void Controller::waitForAutosave()
{
    collectAutosave(true);
}

void Controller::setAsideStaleAutosave(Engine& e)
{
    if (!e.checkStaleAutosave)
        return;
    e.checkStaleAutosave = false;
    if (e.savePath.isEmpty())
        return;
    QString const autosavePath = savePath2autoSavePath(e.savePath);
    QFileInfo const autosaveInfo(autosavePath);
    QFileInfo const projectInfo(e.savePath);
    if (!autosaveInfo.exists() || (projectInfo.exists() && autosaveInfo.lastModified() <= projectInfo.lastModified()))
        return;
    // "<name>.autosave-<yyyyMMdd-hhmmss>.<ext>" next to the project.
    QString const ext = projectInfo.suffix();
    QString const stem = e.savePath.left(e.savePath.size() - ext.size());
    QString const stamp = autosaveInfo.lastModified().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = QStringLiteral("%1%2-%3.%4").arg(stem, autosaveWord(), stamp, ext);
    for (int n = 2; QFile::exists(target); ++n)
        target = QStringLiteral("%1%2-%3-%4.%5").arg(stem, autosaveWord(), stamp).arg(n).arg(ext);
    if (QFile::rename(autosavePath, target))
        LOG(WARNING) << "Newer autosave of " << e.savePath.toStdString() << " kept as " << target.toStdString();
    else
        LOG(ERROR) << "Can not keep the newer autosave " << autosavePath.toStdString() << " as "
                   << target.toStdString();
}

// --- loading ---

void Controller::load(Timeline::Object const* target, Types::String const& path)
{
    if (!engine(target))
        return;
    new LoadEngine(*this, target, path);
}

void Controller::restore(Timeline::Object const* target)
{
    Engine* e = engine(target);
    if (!e)
        return;
    Types::String const path = e->autoSavePath;
    new LoadEngine(*this, target, path);
}

void Controller::load(Timeline::Object const* target, Types::String const& path, Timeline::Object* loaded)
{
    load(target, loaded);
    Engine* e = engine(target);
    if (!e)
        return;
    Types::String const projectPath = autoSavePath2savePath(path);
    if (projectPath == path) {
        changeSaveState(target, path, true, true);
        // A newer autosave of this project left by a crash is not written over unseen.
        e->checkStaleAutosave = true;
    } else {
        changeSaveState(target, projectPath, false, true);
    }
}

void Controller::load(Timeline::Object const* target, Timeline::Object* loaded)
{
    Engine* e = engine(target);
    if (!e || !loaded)
        return;
    prepare(target);
    ready(target);
    commitScheduledCommands();
    e->undoStack->startTransaction();
    updateState(target);
    {
        Timeline::Cloner cloner(target);
        cloner.takeFrom(loaded);
    }
    commitScheduledCommands();
    e->undoStack->commitTransaction();
    markAsDirty(target);
    updateState(target);
    // Loaded as an untitled, modified project; a project file sets its own state afterwards.
    changeSaveState(target, e->savePath, false, false);
}

} // namespace State
