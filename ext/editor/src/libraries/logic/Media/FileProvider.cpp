#include "Media/FileProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/StreamProvider.h"

#include <Util/Scheduler.h>

#include <algorithm>

namespace Media {

Controller::FileProvider::FileProvider(Controller& controller)
    : PubSub::Agent("Media::Controller")
    , BaseProvider(controller)
    , m_processor(std::make_unique<Vorlix::Util::Scheduler<FileProvider>>(this, &FileProvider::processFiles, 0))
{
    Media::View<Media::File>::ownerAdder().subscribeAll(Media::View<Media::File>::objectTypeName());
}

Controller::FileProvider::~FileProvider()
{
    // Records still held go with their engines, without one detach each.
    std::set<Media::File*> files;
    for (auto& [engine, file] : engineToObject) {
        for (auto& [index, track] : engine->videoTracks)
            delete track;
        for (auto& [index, track] : engine->audioTracks)
            delete track;
        delete engine->composition;
        delete engine->range;
        if (engine->file && !Media::View<Media::File>::holdsAdopted(engine->file))
            files.insert(engine->file);
        delete engine;
    }
    engineToObject.clear();
    objectToEngine.clear();
    for (Media::File* file : files) {
        Media::View<Media::File>::forget(file);
        delete file;
    }
}

Controller::FileEngine* Controller::FileProvider::engineOf(Media::File const* file) const
{
    auto found = objectToEngine.find(file);
    return found == objectToEngine.end() ? nullptr : found->second;
}

Media::File const* Controller::FileProvider::fileOf(Media::Video const* video) const
{
    auto found = videoToTrack.find(video);
    return found == videoToTrack.end() ? nullptr : found->second->file;
}

Media::File const* Controller::FileProvider::fileOf(Media::Audio const* audio) const
{
    auto found = audioToTrack.find(audio);
    return found == audioToTrack.end() ? nullptr : found->second->file;
}

void Controller::FileProvider::startParse(Controller::FileEngine* engine)
{
    Media::FileParser* parser = m_controller.prepareParser(engine->path);
    track(parser, engine);
    m_sharedParses.emplace(engine->path, parser);
    m_controller.start(parser);
}

void Controller::FileProvider::parseOrJoin(Controller::FileEngine* engine)
{
    // A project that lists one file many times reads it once: the others take its clean result.
    if (m_sharedParses.count(engine->path) && engine->file) {
        m_waitingFiles[engine->path].insert(engine->file);
        return;
    }
    startParse(engine);
}

void Controller::FileProvider::releaseWaiting(QString const& path, bool parsedCleanly)
{
    auto found = m_waitingFiles.find(path);
    if (found == m_waitingFiles.end())
        return;
    std::set<Media::File*> waiting = std::move(found->second);
    m_waitingFiles.erase(found);
    if (parsedCleanly) {
        // As if the result had been cached when they came: opened at the next turn.
        m_pendingFiles.insert(waiting.begin(), waiting.end());
        m_processor->schedule();
        return;
    }
    // No clean result to share: each reads the file itself, as it would have.
    for (Media::File* file : waiting) {
        Controller::FileEngine* engine = engineOf(file);
        if (engine && engine->path == path && Media::View<Media::File>::knows(file))
            startParse(engine);
    }
}

void Controller::FileProvider::addRequested(Media::File* file)
{
    Controller::FileEngine* engine = attach(file, file);
    if (file->path && file->isOpening) {
        if (m_resultCache.count(engine->path)) {
            // Parsed cleanly before: opened at the next turn of the event loop, without a parse.
            m_pendingFiles.insert(file);
            m_processor->schedule();
            Media::View<Media::File>::addRequested(file);
            return;
        }
        parseOrJoin(engine);
    }
    Media::View<Media::File>::addRequested(file);
}

void Controller::FileProvider::changeRequested(Media::File* stored, Media::File* edited)
{
    Controller::FileEngine* engine = engineOf(stored);
    bool const reattach = edited->path != stored->path || edited->isOpening != stored->isOpening
        || (stored->isOpened && !edited->isOpened);
    if (reattach) {
        bool const recheck = stored->isOpened && edited->isOpening;
        if (stored->composition) {
            // Observers let go of the tracks and the composition before they go.
            Media::File empty;
            Media::View<Media::File>::doChange(stored, &empty);
        }
        // What the new record still lists (its tracks, the composition) is handed over to the new
        // engine, not deleted under it; its path may be the old engine's string.
        std::set<void const*> kept(edited->videoTracks.begin(), edited->videoTracks.end());
        kept.insert(edited->audioTracks.begin(), edited->audioTracks.end());
        if (edited->composition)
            kept.insert(edited->composition);
        Types::String const path = edited->path ? *edited->path : Types::String();
        if (edited->path)
            edited->path = &path;
        if (engine)
            detach(engine, kept);
        Controller::FileEngine* fresh = attach(stored, edited);
        if (edited->path && edited->isOpening) {
            // A re-check reads the file again: it may have changed since it was cached.
            if (!recheck && m_resultCache.count(fresh->path)) {
                m_pendingFiles.insert(stored);
                m_processor->schedule();
            } else if (recheck) {
                startParse(fresh);
            } else {
                parseOrJoin(fresh);
            }
        }
    }
    Media::View<Media::File>::changeRequested(stored, edited);
}

void Controller::FileProvider::removeRequested(Media::File* file)
{
    if (file->path) {
        Media::File empty;
        Media::View<Media::File>::doChange(file, &empty);
    }
    if (Controller::FileEngine* engine = engineOf(file))
        detach(engine, {});
    std::unique_ptr<Media::File> adopted = Media::View<Media::File>::releaseAdopted(file);
    Media::View<Media::File>::removeRequested(file);
    m_controller.unRegisterFilePreset(file);
    m_pendingFiles.erase(file);
    if (!adopted)
        delete file;
}

void Controller::FileProvider::processFiles()
{
    std::set<Media::File*> const pending = std::move(m_pendingFiles);
    m_pendingFiles.clear();
    for (Media::File* file : pending) {
        if (!file->path || !Media::View<Media::File>::knows(file))
            continue;
        auto cached = m_resultCache.find(*file->path);
        processFile(file, cached != m_resultCache.end() ? cached->second : ParserResult());
    }
}

void Controller::FileProvider::finalize(Media::FileParser* parser)
{
    auto found = executorToEngine.find(parser);
    if (found == executorToEngine.end())
        return;
    Controller::FileEngine* engine = found->second;
    Media::File* record = engine->file;
    BaseProvider::finalize(parser);
    auto shared = m_sharedParses.find(engine->path);
    bool const sharedParse = shared != m_sharedParses.end() && shared->second == parser;
    if (sharedParse)
        m_sharedParses.erase(shared);

    ParserResult result;
    result.fileSize = parser->fileSize();
    result.fileLength = parser->fileLength();
    result.format = parser->fileFormat();
    result.videoTracks = parser->videoTracks();
    result.audioTracks = parser->audioTracks();
    result.preset = parser->filePreset();
    for (auto const& stream : parser->videoStreams())
        result.videoStreamMissing = result.videoStreamMissing || !stream;
    for (auto const& stream : parser->audioStreams())
        result.audioStreamMissing = result.audioStreamMissing || !stream;
    for (std::exception_ptr const& error : parser->causedExceptions())
        result.errors.append(Vorlix::Proc::ProcessingError::MakeProcessingErrorFromException(error));
    bool const clean = !result.videoStreamMissing && !result.audioStreamMissing && result.errors.isEmpty();
    if (clean)
        m_resultCache[engine->path] = result;
    QString const path = engine->path;
    if (record)
        processFile(record, result);
    if (sharedParse)
        releaseWaiting(path, clean);
}

void Controller::FileProvider::processFile(Media::File* file, ParserResult const& result)
{
    if (!result.errors.isEmpty())
        publish(Media::FileOpenFailedNotification(file, result.errors));
    long long const length = file->length != 0 ? file->length : result.fileLength;
    {
        auto chain = Media::View<Media::File>::change(file);
        chain->isOpening = false;
        chain->length = length;
        if (result.videoTracks.isEmpty() && result.audioTracks.isEmpty()) {
            chain->isOpened = false;
            chain->isFailed = true;
        } else if (file->isOpened) {
            if (isFileValid(file, result)) {
                updateMetadata(chain.edited(), result);
            } else {
                chain->isOpened = false;
                chain->isFailed = true;
            }
        } else if (file->isOpening && file->videoTracks.empty() && file->audioTracks.empty()) {
            chain->isOpened = true;
            for (Media::File::Track::Video const& track : result.videoTracks) {
                auto* copy = new Media::File::Track::Video(track);
                copy->file = file;
                chain->videoTracks.push_back(copy);
            }
            for (Media::File::Track::Audio const& track : result.audioTracks) {
                auto* copy = new Media::File::Track::Audio(track);
                copy->file = file;
                chain->audioTracks.push_back(copy);
            }
            chain->composition = compositionFromFile(chain.edited(), length);
            chain->format = result.format;
            chain->size = result.fileSize;
            chain->length = length;
            attach(file, chain.edited());
            if (!isFileValid(chain.edited(), result)) {
                chain->isOpened = false;
                chain->isFailed = true;
            }
        }
    }
    if (!file->isOpened)
        return;
    for (Media::File::Track::Video const* track : file->videoTracks)
        m_controller.processParsed(static_cast<Media::Video const*>(track));
    for (Media::File::Track::Audio const* track : file->audioTracks)
        m_controller.processParsed(static_cast<Media::Audio const*>(track));
    if (!result.preset.empty())
        m_controller.registerFilePreset(file, new FilePreset::Preset(result.preset));
}

bool Controller::FileProvider::isFileValid(Media::File const* file, ParserResult const& result)
{
    if (result.videoStreamMissing || result.audioStreamMissing)
        return false;
    if (file->videoTracks.size() > static_cast<std::size_t>(result.videoTracks.size())
        || file->audioTracks.size() > static_cast<std::size_t>(result.audioTracks.size()))
        return false;
    auto matches = [](auto const* track, auto const& list) {
        return std::any_of(list.begin(), list.end(),
            [track](auto const& other) { return other.index == track->index && other.codecId == track->codecId; });
    };
    for (auto const* track : file->videoTracks) {
        if (!track || !matches(track, result.videoTracks))
            return false;
    }
    for (auto const* track : file->audioTracks) {
        if (!track || !matches(track, result.audioTracks))
            return false;
    }
    return true;
}

void Controller::FileProvider::updateMetadata(Media::File* file, ParserResult const& result)
{
    // The settings objects are owned here: their observers hear of the new values.
    for (Media::File::Track::Video* track : file->videoTracks) {
        for (Media::File::Track::Video const& fresh : result.videoTracks) {
            if (fresh.index != track->index)
                continue;
            Media::Video values(static_cast<Media::Video const&>(fresh));
            Media::View<Media::Video>::doChange(track, &values);
            break;
        }
    }
    for (Media::File::Track::Audio* track : file->audioTracks) {
        for (Media::File::Track::Audio const& fresh : result.audioTracks) {
            if (fresh.index != track->index)
                continue;
            Media::Audio values(static_cast<Media::Audio const&>(fresh));
            Media::View<Media::Audio>::doChange(track, &values);
            break;
        }
    }
}

Composition::Object* Controller::FileProvider::compositionFromFile(Media::File const* file, long long length) const
{
    auto* composition = new Composition::Object;
    for (Media::File::Track::Video const* track : file->videoTracks)
        composition->videos.insert(track);
    if (!file->videoTracks.empty())
        composition->video = file->videoTracks.front();
    for (Media::File::Track::Audio const* track : file->audioTracks)
        composition->audios.insert(track);
    if (!file->audioTracks.empty())
        composition->audio = file->audioTracks.front();
    auto* range = new Composition::Range;
    range->parent = composition;
    range->from = 0;
    range->to = length;
    range->level = 0;
    range->zValue = 0;
    range->enabled = true;
    composition->ranges.insert(range);
    composition->range = range;
    return composition;
}

Controller::FileEngine* Controller::FileProvider::attach(Media::File* stored, Media::File* record)
{
    Controller::FileEngine* engine = engineOf(stored);
    if (!engine) {
        engine = new Controller::FileEngine;
        engine->file = stored;
        engineToObject[engine] = stored;
        objectToEngine[stored] = engine;
    }
    engine->path = record->path ? QString(*record->path) : QString();
    record->path = &engine->path;

    for (Media::File::Track::Video* track : record->videoTracks) {
        if (!track)
            continue;
        engine->videoTracks[track->index] = track;
        Media::Video* video = track;
        if (!Media::View<Media::Video>::knows(video))
            Media::View<Media::Video>::doAdd(video, true);
        videoToTrack[video] = track;
        m_controller.videoProvider().attachMedia(video);
    }
    for (Media::File::Track::Audio* track : record->audioTracks) {
        if (!track)
            continue;
        engine->audioTracks[track->index] = track;
        Media::Audio* audio = track;
        if (!Media::View<Media::Audio>::knows(audio))
            Media::View<Media::Audio>::doAdd(audio, true);
        audioToTrack[audio] = track;
        m_controller.audioProvider().attachMedia(audio);
    }
    if (record->composition && record->composition != engine->composition) {
        auto* composition = const_cast<Composition::Object*>(record->composition);
        engine->composition = composition;
        if (composition->range) {
            engine->range = const_cast<Composition::Range*>(composition->range);
            Composition::RangeView::doAdd(engine->range, true);
        }
        Composition::CompositionView::doAdd(composition, true);
    }
    return engine;
}

void Controller::FileProvider::detach(Controller::FileEngine* engine, std::set<void const*> const& kept)
{
    if (engine->composition) {
        Composition::CompositionView::doRemove(engine->composition);
        if (engine->range)
            Composition::RangeView::doRemove(engine->range);
        if (!kept.count(engine->composition)) {
            delete engine->composition;
            delete engine->range;
        }
        engine->composition = nullptr;
        engine->range = nullptr;
    }
    for (auto& [index, track] : engine->videoTracks) {
        Media::Video const* video = track;
        m_controller.videoProvider().detach(video);
        videoToTrack.erase(video);
        Media::View<Media::Video>::doRemove(video);
        if (!kept.count(track))
            delete track;
    }
    for (auto& [index, track] : engine->audioTracks) {
        Media::Audio const* audio = track;
        m_controller.audioProvider().detach(audio);
        audioToTrack.erase(audio);
        Media::View<Media::Audio>::doRemove(audio);
        if (!kept.count(track))
            delete track;
    }
    Media::File const* file = engine->file;
    engine->file = nullptr;
    engineToObject.erase(engine);
    objectToEngine.erase(file);
    auto waiting = m_waitingFiles.find(engine->path);
    if (waiting != m_waitingFiles.end()) {
        waiting->second.erase(const_cast<Media::File*>(file));
        if (waiting->second.empty())
            m_waitingFiles.erase(waiting);
    }
    bool sharedParseCancelled = false;
    auto shared = m_sharedParses.find(engine->path);
    if (shared != m_sharedParses.end() && executorToEngine.count(shared->second)
        && executorToEngine.at(shared->second) == engine) {
        m_sharedParses.erase(shared);
        sharedParseCancelled = true;
    }
    QString const path = engine->path;
    BaseProvider::cancel(engine);
    delete engine;
    // The records that waited for the cancelled parse read the file themselves.
    if (sharedParseCancelled)
        releaseWaiting(path, false);
    m_controller.updateBusyStatus();
}

} // namespace Media
