#include "Media/Controller.h"

#include "Media/Creators.h"
#include "Media/Decoders.h"
#include "Media/FileParser.h"
#include "Media/FileProvider.h"
#include "Media/StreamProvider.h"

#include <Util/Scheduler.h>

namespace Media {

Controller::Controller(
    ICreatorFileParser* parsers, ICreatorVideoDecoder* videoDecoders, ICreatorAudioDecoder* audioDecoders)
    : PubSub::Agent("Media::Controller")
    , m_parsers(parsers)
    , m_videoDecoders(videoDecoders)
    , m_audioDecoders(audioDecoders)
    , m_reaper(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::reapFinished, 0))
{
    m_fileProvider = std::make_unique<FileProvider>(*this);
    m_videoProvider = std::make_unique<VideoProvider>(*this);
    m_audioProvider = std::make_unique<AudioProvider>(*this);
}

Controller::~Controller()
{
    m_fileProvider.reset();
    m_videoProvider.reset();
    m_audioProvider.reset();
}

void Controller::start(Task::Object::Executor* executor)
{
    if (!executor)
        return;
    auto* task = new Task::Object;
    task->type = dynamic_cast<FileParser*>(executor) ? Task::Object::Blocking : Task::Object::Computing;
    task->priority = 1;
    task->state = Task::Object::Waiting;
    task->executor = executor;
    task->progress = 0.0;
    m_tasks[executor] = task;
    Task::View::doAdd(task, false);
}

void Controller::cancel(Task::Object::Executor* executor)
{
    auto found = m_tasks.find(executor);
    if (found == m_tasks.end())
        return;
    Task::Object* task = found->second;
    m_tasks.erase(found);
    Task::View::doRemove(task);
}

void Controller::taskFinished(Task::Object const* task)
{
    Task::Object::Executor* executor = task->executor;
    if (auto* parser = dynamic_cast<FileParser*>(executor)) {
        if (m_fileProvider->executorToEngine.count(parser))
            m_fileProvider->finalize(parser);
    } else if (auto* video = dynamic_cast<VideoDecoder*>(executor)) {
        if (m_videoProvider->executorToEngine.count(video))
            m_videoProvider->finalize(video);
    } else if (auto* audio = dynamic_cast<AudioDecoder*>(executor)) {
        if (m_audioProvider->executorToEngine.count(audio))
            m_audioProvider->finalize(audio);
    }
    m_reaper->schedule();
    updateBusyStatus();
}

void Controller::reapFinished()
{
    // Walked in place rather than over a copy: each finished task reaps once per pass, and a pass follows every
    // task that finishes, so a copy of thousands of queued tasks per pass added up. A removal may change the tasks:
    // the walk goes on after the key it reaped.
    for (auto at = m_tasks.begin(); at != m_tasks.end();) {
        Task::Object::Executor* const executor = at->first;
        if (at->second->state != Task::Object::Finished) {
            ++at;
            continue;
        }
        cancel(executor);
        at = m_tasks.upper_bound(executor);
    }
}

void Controller::updateBusyStatus()
{
    bool const busy = (m_fileProvider && m_fileProvider->holdsWork())
        || (m_videoProvider && m_videoProvider->holdsWork()) || (m_audioProvider && m_audioProvider->holdsWork());
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        emit isBusy();
    else
        emit isIdle();
}

void Controller::registerFilePreset(Media::File const* file, FilePreset::Preset const* preset)
{
    // Processing a file again replaces its preset instead of stacking a second one.
    unRegisterFilePreset(file);
    m_presets[file].reset(preset);
    addSource(file);
    addConnection(file, preset);
}

void Controller::unRegisterFilePreset(Media::File const* file)
{
    auto found = m_presets.find(file);
    if (found == m_presets.end())
        return;
    removeConnection(file, found->second.get());
    removeSource(file);
    m_presets.erase(found);
}

void Controller::processParsed(Media::Video const* video)
{
    m_videoProvider->processParsed(video);
}

void Controller::processParsed(Media::Audio const* audio)
{
    m_audioProvider->processParsed(audio);
}

FileParser* Controller::prepareParser(Types::String const& path)
{
    return m_parsers->CreateFileParser(path);
}

VideoDecoder* Controller::prepareDecoder(Types::String const& path, int index, std::set<long long> const& previewTimes,
    long long length, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream)
{
    if (stream)
        return m_videoDecoders->CreateVideoDecoder(Types::String(), -1, stream, previewTimes, length);
    return m_videoDecoders->CreateVideoDecoder(path, index, nullptr, previewTimes, length);
}

AudioDecoder* Controller::prepareDecoder(Types::String const& path, int index, std::set<long long> const& previewTimes,
    long long length, Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream)
{
    if (stream)
        return m_audioDecoders->CreateAudioDecoder(Types::String(), -1, stream, length, true);
    return m_audioDecoders->CreateAudioDecoder(path, index, nullptr, length, !previewTimes.empty());
}

} // namespace Media
