#include "State/LoadEngine.h"

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Media/File.h"
#include "Serialize/Cloner.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ReadGraph.h"
#include "Stabilization/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <Settings.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <set>
#include <vector>

namespace State {

namespace {
// A default file that keeps only the length of the one it replaces, at a new path held by `storage`.
// What it held was read with it and goes with the rest of the read records.
void resetFile(Media::File* file, Types::String const* path, std::shared_ptr<Serialize::ObjectStorage> const& storage)
{
    long long const length = file->length;
    *file = Media::File();
    file->length = length;
    file->path = path;
    Serialize::Cloner::shareContent(file, storage);
}

bool exists(Types::String const* path)
{
    return path && !path->isEmpty() && QFile::exists(*path);
}

// What keeps a timeline read from an archive out of the model, or nothing when it can go in: the
// model's views and rules take every clip and link they meet for one of the timeline's own.
char const* damageOf(Timeline::Object const& timeline)
{
    if (Serialize::HoldsNullItems(&timeline))
        return "it refers to objects it does not hold";
    for (auto const& entry : timeline.links) {
        Timeline::Clip const* const master = entry.second.master;
        if (!timeline.clips.count(entry.first) || !master || !timeline.clips.count(master) || master == entry.first)
            return "it links clips it does not hold";
    }
    // Masters of masters end somewhere.
    for (auto const& entry : timeline.links) {
        std::set<Timeline::Clip const*> met {entry.first};
        for (auto link = timeline.links.find(entry.second.master); link != timeline.links.end();
             link = timeline.links.find(link->second.master)) {
            if (!met.insert(link->first).second)
                return "its clip links go round in a circle";
        }
    }
    return nullptr;
}
} // namespace

Controller::LoadEngine::LoadEngine(Controller& controller, Timeline::Object const* target, Types::String const& path)
    : PubSub::Agent("State::Controller")
    , QObject(&controller)
    , controller(controller)
    , path(path)
    , target(target)
{
    read();
    loadState.isAdapted = QFileInfo(path).suffix().toLower() != Settings::projectFileExtension();
    loadState.target = target;
    loadState.path = &this->path;
    loadState.isStarted = true;
    m_published = true;
    doAdd(&loadState, true);
}

Controller::LoadEngine::~LoadEngine()
{
    dropLoaded();
    if (m_published) {
        try {
            forget(&loadState);
        } catch (...) {
            LOG(ERROR) << "Error while dropping the load state of " << path.toStdString();
        }
    }
}

void Controller::LoadEngine::read()
{
    int const version = GetBundleVersion(path);
    if (version < GetSupportedMinVersion() || version > GetSupportedMaxVersion()) {
        loadState.isFailed = true;
        loadState.isObsolete = version == 1;
        return;
    }
    try {
        Serialize::ISerializable* root = nullptr;
        {
            DeserializeHolder holder(path, *storage);
            static_cast<Serialize::IDeserializer&>(holder) & root;
        }
        auto* timeline = dynamic_cast<Timeline::Object*>(root);
        if (!timeline) {
            Serialize::DestroyReadGraph(root);
            LOG(ERROR) << "Project " << path.toStdString() << " holds no timeline";
            loadState.isFailed = true;
            return;
        }
        if (char const* damage = damageOf(*timeline)) {
            Serialize::DestroyReadGraph(root);
            LOG(ERROR) << "Project " << path.toStdString() << " is damaged: " << damage;
            loadState.isFailed = true;
            return;
        }
        loaded.reset(timeline);
        // What the records point to lives as long as they do, also in the target that takes them over.
        Serialize::Cloner::shareContent(timeline, storage);
        // Listed before the clips are pointed at the target and files at new paths.
        m_readRecords = Serialize::RecordsOfReadGraph(timeline);
    } catch (boost::exception const& error) {
        LOG(ERROR) << "Can not read project " << path.toStdString() << ": " << boost::diagnostic_information(error);
        loadState.isFailed = true;
        return;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Can not read project " << path.toStdString() << ": " << error.what();
        loadState.isFailed = true;
        return;
    }

    for (auto const& entry : loaded->clips)
        clips[const_cast<Timeline::Clip*>(entry.first)] = entry.second;

    for (auto const& entry : clips) {
        Timeline::Clip* clip = entry.first;
        clip->timeline = target;
        auto* file = const_cast<Media::File*>(clip->file);
        if (!file || !file->path)
            continue;
        bool const fileExists = exists(file->path);
        auto const* stabilization = clip->stabilization;
        if (stabilization && stabilization->pathStabilized && *file->path == *stabilization->pathStabilized) {
            bool const originalExists = exists(stabilization->pathOriginal);
            if (!(fileExists && originalExists)) {
                resetFile(file, stabilization->pathOriginal, storage);
                if (originalExists) {
                    LOG(WARNING) << "Stabilized file " << stabilization->pathStabilized->toStdString()
                                 << " missing. Replace with original one";
                    loadState.isStabilizedMissing = true;
                    continue;
                }
            } else {
                continue;
            }
        }
        if (exists(file->path) || !file->path)
            continue;
        auto const inserted = updatedPaths.emplace(*file->path, Types::String());
        loadState.invalidPath2updatedPath.emplace(&inserted.first->first, nullptr);
    }
}

void Controller::LoadEngine::changeRequested(Record* current, Record* requested)
{
    if (!requested) {
        return;
    }
    // The record keeps pointing at this engine's texts, never at the observer's.
    std::map<Types::String const*, Types::String const*> rebuilt;
    for (auto const& entry : requested->invalidPath2updatedPath) {
        if (!entry.first)
            continue;
        auto it = updatedPaths.emplace(*entry.first, Types::String()).first;
        if (entry.second && entry.second != &it->second)
            it->second = *entry.second;
        rebuilt[&it->first] = entry.second ? &it->second : nullptr;
    }
    requested->invalidPath2updatedPath = rebuilt;
    requested->path = &path;
    requested->target = target;

    bool const finishing
        = (!current->isFinished && requested->isFinished) || (!current->isAborted && requested->isAborted);
    if (finishing && !m_ending) {
        m_ending = true;
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    State::LoadStateView<Timeline::Object>::changeRequested(current, requested);
}

void Controller::LoadEngine::finish()
{
    bool const applying = loadState.isFinished && !loadState.isFailed && !loadState.isAborted && loaded;
    if (applying) {
        try {
            apply();
        } catch (boost::exception const& error) {
            LOG(ERROR) << "Can not load project " << path.toStdString() << ": " << boost::diagnostic_information(error);
        } catch (std::exception const& error) {
            LOG(ERROR) << "Can not load project " << path.toStdString() << ": " << error.what();
        }
    }
    dropLoaded();
    try {
        m_published = false;
        doRemove(&loadState);
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while removing the load state of " << path.toStdString() << ": " << error.what();
    }
    deleteLater();
}

Types::String const* Controller::LoadEngine::keep(QString const& text)
{
    auto* const kept = new Types::String(text);
    storage->Obtain(kept);
    return kept;
}

void Controller::LoadEngine::apply()
{
    std::map<Media::File*, Types::String const*> newPaths;
    std::set<Media::File*> files;
    for (auto const& entry : clips) {
        Timeline::Clip* clip = entry.first;
        auto* file = const_cast<Media::File*>(clip->file);
        if (!file || !file->path)
            continue;
        files.insert(file);
        auto it = updatedPaths.find(*file->path);
        // A missing file the user did not locate keeps its stored path.
        if (it == updatedPaths.end() || it->second.isEmpty())
            continue;
        Types::String const* const replacement = keep(it->second);
        clip->name = keep(QFileInfo(*replacement).fileName());
        auto* stabilization = const_cast<Stabilization::Object*>(clip->stabilization);
        if (stabilization && stabilization->pathOriginal)
            stabilization->pathOriginal = replacement;
        newPaths[file] = replacement;
        if (stabilization && stabilization->pathStabilized && *file->path != *replacement) {
            if (exists(stabilization->pathStabilized))
                newPaths[file] = stabilization->pathStabilized;
            else
                loadState.isStabilizedMissing = true;
        }
    }
    for (auto const& entry : newPaths)
        resetFile(entry.first, entry.second, storage);
    for (Media::File* file : files) {
        file->isOpening = true;
        file->isFailed = false;
        file->isOpened = !file->videoTracks.empty() || !file->audioTracks.empty();
    }

    // What the target is about to take over: all the loaded timeline leads to but itself.
    for (Serialize::ISerializable const* record : Serialize::RecordsOfReadGraph(loaded.get())) {
        if (record != loaded.get())
            m_handedOver.insert(record);
    }
    if (loadState.isAdapted)
        controller.load(target, loaded.get());
    else
        controller.load(target, path, loaded.get());
    // The target took the clips with what they refer to; without a target they are still this engine's.
    if (!loaded->clips.empty())
        m_handedOver.clear();
}

void Controller::LoadEngine::dropLoaded() noexcept
{
    try {
        clips.clear();
        // What the target took over is its own now; the rest of what was read goes.
        std::set<Serialize::ISerializable const*> kept;
        kept.swap(m_handedOver);
        // The timeline is one of the records read.
        static_cast<void>(loaded.release());
        std::vector<Serialize::ISerializable const*> records;
        records.swap(m_readRecords);
        for (Serialize::ISerializable const* record : records) {
            if (!kept.count(record))
                delete record;
        }
    } catch (...) {
        LOG(ERROR) << "Error while dropping a loaded project";
    }
}

void Controller::LoadEngine::destroyFile(Media::File const* file)
{
    if (!file)
        return;
    for (auto* track : file->videoTracks)
        delete track;
    for (auto* track : file->audioTracks)
        delete track;
    delete file;
}

} // namespace State
