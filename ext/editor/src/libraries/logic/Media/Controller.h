#pragma once

#include "Connection/View.h"
#include "Media/FilePreset.h"
#include "Task/View.h"

#include <corebase/RefCountable.h>

#include <QObject>

#include <map>
#include <memory>
#include <set>

namespace Types {
class String;
}
namespace Vorlix::Proc {
class IStreamVideo;
class IStreamAudio;
} // namespace Vorlix::Proc
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Media {

class File;
class Video;
class Audio;
class FileParser;
class VideoDecoder;
class AudioDecoder;
class ICreatorFileParser;
class ICreatorVideoDecoder;
class ICreatorAudioDecoder;

// The editor's single owner of media files: opens every Media::File added or changed with
// isOpening in a background task, fills it with its tracks, size, format, length and a composition
// over the whole file, owns the tracks' settings objects, and serves decoded streams of the tracks
// through two stream providers. Lives on the GUI thread.
class Controller : public QObject, public Task::View, public Connection::View<Media::File, FilePreset::Preset>
{
    Q_OBJECT
public:
    class FileProvider;
    struct FileEngine;
    template <class M, class I> struct StreamEngine;
    template <class M, class I, class D> class StreamProvider;
    template <class Engine> struct PreviewPolicy;
    using VideoProvider = StreamProvider<Media::Video, Vorlix::Proc::IStreamVideo, Media::VideoDecoder>;
    using AudioProvider = StreamProvider<Media::Audio, Vorlix::Proc::IStreamAudio, Media::AudioDecoder>;

    // One object usually makes all three kinds of job; none is owned.
    Controller(ICreatorFileParser* parsers, ICreatorVideoDecoder* videoDecoders, ICreatorAudioDecoder* audioDecoders);
    ~Controller() override;

    // Runs a job as a task: parsers on the "Blocking" queue, decoders on "Computing", priority 1.
    void start(Task::Object::Executor* executor);
    // Asks the task controller to drop the job's task (and the job); never deletes it itself.
    void cancel(Task::Object::Executor* executor);

    void registerFilePreset(Media::File const* file, FilePreset::Preset const* preset);
    void unRegisterFilePreset(Media::File const* file);
    bool hasFilePreset(Media::File const* file) const { return m_presets.count(file) != 0; }

    // The file of these tracks has just been opened.
    void processParsed(Media::Video const* video);
    void processParsed(Media::Audio const* audio);

    FileParser* prepareParser(Types::String const& path);
    VideoDecoder* prepareDecoder(Types::String const& path, int index, std::set<long long> const& previewTimes,
        long long length, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream);
    AudioDecoder* prepareDecoder(Types::String const& path, int index, std::set<long long> const& previewTimes,
        long long length, Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream);

    FileProvider& fileProvider() const { return *m_fileProvider; }
    VideoProvider& videoProvider() const { return *m_videoProvider; }
    AudioProvider& audioProvider() const { return *m_audioProvider; }

    bool busy() const { return m_busy; }
    // Re-evaluated after every finished task and every detached file.
    void updateBusyStatus();

signals:
    void isBusy();
    void isIdle();

protected:
    using Task::View::taskFinished;
    void taskFinished(Task::Object const* task) override;

private:
    void reapFinished();

    ICreatorFileParser* m_parsers;
    ICreatorVideoDecoder* m_videoDecoders;
    ICreatorAudioDecoder* m_audioDecoders;
    std::map<Task::Object::Executor*, Task::Object*> m_tasks;
    std::map<Media::File const*, std::unique_ptr<FilePreset::Preset const>> m_presets;
    bool m_busy = false;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_reaper;
    std::unique_ptr<FileProvider> m_fileProvider;
    std::unique_ptr<VideoProvider> m_videoProvider;
    std::unique_ptr<AudioProvider> m_audioProvider;
};

} // namespace Media
