#include "Preview/FileEngine.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Import/Object.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/FileTarget.h"
#include "Media/Video.h"
#include "Types/String.h"

#include <glog/logging.h>

#include <type_traits>
#include <vector>

namespace Preview {

using FileView = Media::View<Media::File>;
using VideoSettingsView = Media::View<Media::Video>;

namespace {

constexpr bool isImport(Import::Object const*) { return true; }
constexpr bool isImport(Media::FileTarget const*) { return false; }

QString itemPath(Import::Object const* item)
{
    return QString::fromUtf8(item->location.c_str());
}

QString itemPath(Media::FileTarget const* target)
{
    return target->path ? QString(*target->path) : QString();
}

} // namespace

template <class T>
FileEngine<T>::FileEngine(Controller<T>& controller)
    : PubSub::Agent("PreviewController")
    , controller(controller)
{ }

template <class T> FileEngine<T>::~FileEngine()
{
    if (record && Preview::View<T>::knows(record))
        Preview::View<T>::doRemove(record);
    record = nullptr;
    teardown();
}

template <class T> void FileEngine<T>::init(PreviewType* owned)
{
    record = owned;
    m_composition = std::make_unique<Composition::Object>();
    Composition::Object* built = m_composition.get();
    CompositionView::doAdd(built, false);
    if (built->video) {
        VideoSettingsView::observe(built->video);
        auto chain = VideoSettingsView::change(built->video);
        chain->width = 800;
        chain->height = 450;
    }
    owned->composition = nullptr;
    unopenedSamples = owned->files;
    if (!owned->samplesWhenPlayed || owned->target)
        openSamples(owned->files);
    // A target named already waits for the first change.
    Preview::View<T>::doAdd(owned, true);
}

template <class T> void FileEngine<T>::openSamples(std::deque<Media::File const*> const& files)
{
    if (samplesOpening)
        return;
    samplesOpening = true;
    unopenedSamples.clear();
    for (Media::File const* file : files) {
        if (!file)
            continue;
        auto* stored = const_cast<Media::File*>(file);
        stored->isOpening = true;
        FileView::doAdd(stored, false);
    }
}

template <class T> bool FileEngine<T>::samplesSettled() const
{
    for (Media::File const* file : record->files) {
        if (file && !file->isOpened && !file->isFailed)
            return false;
    }
    return true;
}

template <class T> void FileEngine<T>::openItem(T const* target, long long duration)
{
    m_paths.push_back(std::make_unique<Types::String>(itemPath(target)));
    auto* file = new Media::File;
    file->path = m_paths.back().get();
    if (!isImport(target) && duration != 0)
        file->length = duration;
    file->isOpening = true;
    itemFile = file;
    FileView::doAdd(itemFile, false);
}

template <class T> void FileEngine<T>::changeRequested(PreviewType* stored, PreviewType* edited)
{
    bool const newTarget = edited->target != stored->target;
    if (newTarget && itemFile)
        flush();
    if (edited->target || !edited->samplesWhenPlayed)
        openSamples(edited->files);
    if (edited->target) {
        if (newTarget)
            openItem(edited->target, edited->duration);
        edited->composition = m_composition.get();
    } else {
        edited->composition = nullptr;
    }
    Preview::View<T>::changeRequested(stored, edited);
}

template <class T> void FileEngine<T>::removeRequested(PreviewType* stored)
{
    controller.dropEngine(stored);
    Preview::View<T>::removeRequested(stored);
    record = nullptr;
    teardown();
}

template <class T> void FileEngine<T>::fileOpened(Media::File const* file)
{
    if (!record || !file)
        return;
    if (file != itemFile) {
        if constexpr (std::is_same_v<T, Import::Object>) {
            for (Media::File const* sample : record->files) {
                if (sample == file && file->composition && file->composition->video) {
                    sampleFile = file;
                    break;
                }
            }
        }
    }
    composeWhenSettled();
}

template <class T> void FileEngine<T>::fileFailed(Media::File const* file)
{
    QString const path = file && file->path ? QString(*file->path) : QString();
    LOG(ERROR) << "Cant not open file for preview: " << path.toUtf8().constData();
    if (record)
        composeWhenSettled();
}

template <class T> void FileEngine<T>::composeWhenSettled()
{
    // An item without a picture shows a sample's: the item waits for the samples it may open beside.
    if (itemFile && itemFile->isOpened && samplesSettled())
        initComposition(itemFile);
}

template <class T> void FileEngine<T>::initComposition(Media::File const* file)
{
    if (!m_composition || !file || !record)
        return;
    // Built once per item file: a second announcement of the same file adds nothing.
    if (videoSourcesByFile.count(file) || audioSourcesByFile.count(file))
        return;
    long long length = 0;
    if (file->composition && file->composition->range)
        length = file->composition->range->to - file->composition->range->from;
    if (!file->videoTracks.empty() && file->videoTracks.front() && file->videoTracks.front()->isImage)
        length = record->duration;

    if (Composition::Range const* main = m_composition->range) {
        RangeView::observe(main);
        auto chain = RangeView::change(main);
        chain->from = 0;
        chain->to = length;
    }

    if constexpr (std::is_same_v<T, Import::Object>) {
        if (file->composition && file->composition->video) {
            auto& source = videoSourcesByFile[file];
            source = std::make_unique<Media::Source<Media::Video>>();
            source->source = file->composition->video;
            source->from = 0;
            source->to = length;
            addRangeFor(source.get(), length);
        } else if (sampleFile && sampleFile->composition && sampleFile->composition->video) {
            auto& source = videoSourcesByFile[sampleFile];
            if (!source)
                source = std::make_unique<Media::Source<Media::Video>>();
            source->source = sampleFile->composition->video;
            source->from = 0;
            source->to = length;
            addRangeFor(source.get(), length);
        }
        if (file->composition && file->composition->audio) {
            auto& source = audioSourcesByFile[file];
            source = std::make_unique<Media::Source<Media::Audio>>();
            source->source = file->composition->audio;
            source->from = 0;
            source->to = length;
            addRangeFor(source.get(), length);
        }
    } else {
        Media::FileTarget const* target = record->target;
        int const videoIndex = target ? target->mainVideoTrack : -1;
        if (videoIndex >= 0 && videoIndex < static_cast<int>(file->videoTracks.size())
            && file->videoTracks[videoIndex]) {
            auto& source = videoSourcesByFile[file];
            source = std::make_unique<Media::Source<Media::Video>>();
            source->source = file->videoTracks[videoIndex];
            source->from = 0;
            source->to = length;
            addRangeFor(source.get(), length);
        }
        int const audioIndex = target ? target->mainAudioTrack : -1;
        if (audioIndex >= 0 && audioIndex < static_cast<int>(file->audioTracks.size())
            && file->audioTracks[audioIndex]) {
            auto& source = audioSourcesByFile[file];
            source = std::make_unique<Media::Source<Media::Audio>>();
            source->source = file->audioTracks[audioIndex];
            source->from = 0;
            source->to = length;
            addRangeFor(source.get(), length);
        }
    }
}

template <class T> Composition::Range* FileEngine<T>::newRange(long long length)
{
    m_ranges.push_back(std::make_unique<Composition::Range>());
    Composition::Range* range = m_ranges.back().get();
    range->parent = m_composition.get();
    range->from = 0;
    range->to = length;
    range->level = 0;
    range->zValue = 0;
    range->enabled = true;
    RangeView::doAdd(range, true);
    {
        auto chain = CompositionView::change(m_composition.get());
        chain->ranges.insert(range);
    }
    return range;
}

template <class T> void FileEngine<T>::addRangeFor(Media::Source<Media::Video>* source, long long length)
{
    VideoLinks::addConnection(newRange(length), source);
}

template <class T> void FileEngine<T>::addRangeFor(Media::Source<Media::Audio>* source, long long length)
{
    AudioLinks::addConnection(newRange(length), source);
}

template <class T> void FileEngine<T>::flush()
{
    for (auto& range : m_ranges) {
        std::set<Media::Source<Media::Video> const*> const videos = VideoLinks::connection(range.get());
        for (auto const* source : videos)
            VideoLinks::removeConnection(range.get(), source);
        std::set<Media::Source<Media::Audio> const*> const audios = AudioLinks::connection(range.get());
        for (auto const* source : audios)
            AudioLinks::removeConnection(range.get(), source);
        VideoLinks::removeSource(range.get());
        AudioLinks::removeSource(range.get());
        if (m_composition && CompositionView::knows(m_composition.get())) {
            auto chain = CompositionView::change(m_composition.get());
            chain->ranges.erase(range.get());
        }
        RangeView::doRemove(range.get());
    }
    m_ranges.clear();
    if (itemFile) {
        videoSourcesByFile.erase(itemFile);
        audioSourcesByFile.erase(itemFile);
        FileView::doRemove(itemFile);
        FileView::forget(itemFile);
        itemFile = nullptr;
    }
}

template <class T> void FileEngine<T>::teardown()
{
    for (Media::File const* file : unopenedSamples)
        delete file;
    unopenedSamples.clear();
    if (m_composition) {
        CompositionView::doRemove(m_composition.get());
        CompositionView::forget(m_composition.get());
    }
    for (auto& range : m_ranges) {
        // No link may outlive the source it points to.
        VideoLinks::removeSource(range.get());
        AudioLinks::removeSource(range.get());
        RangeView::doRemove(range.get());
    }
    m_ranges.clear();
    m_composition.reset();
    std::vector<Media::File const*> files;
    for (auto const& entry : FileView::knownObjects())
        files.push_back(entry.first);
    for (Media::File const* file : files) {
        FileView::doRemove(file);
        FileView::forget(file);
    }
    itemFile = nullptr;
    sampleFile = nullptr;
    videoSourcesByFile.clear();
    audioSourcesByFile.clear();
}

template class FileEngine<Import::Object>;
template class FileEngine<Media::FileTarget>;

} // namespace Preview
