#include "Slideshow/PreviewExtractorImpl.h"

#include "FrameToImage/FrameToImage.h"
#include "Media/Video.h"
#include "Slideshow/PreviewFrameExtractor.h"

#include <Util/Scheduler.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamVideo.h>

#include <QColor>

#include <memory>
#include <vector>

namespace Slideshow {

namespace {

// What a slide shows when no picture could be made of its file.
Types::Image blackPicture()
{
    Types::Image picture(150, 100);
    picture.fill(Qt::black);
    return picture;
}

} // namespace

PreviewExtractor::Impl::Impl()
    : PubSub::Agent("Slideshow::PreviewExtractor")
    , m_releaseScheduler(std::make_unique<Vorlix::Util::Scheduler<Impl>>(this, &Impl::releaseStreams, 500))
    , m_requestScheduler(std::make_unique<Vorlix::Util::Scheduler<Impl>>(this, &Impl::requestStreams, 0))
    , m_reapScheduler(std::make_unique<Vorlix::Util::Scheduler<Impl>>(this, &Impl::reapFinished, 0))
    , m_updateScheduler(std::make_unique<Vorlix::Util::Scheduler<Impl>>(this, &Impl::updatePreviews, 0))
{ }

PreviewExtractor::Impl::~Impl()
{
    m_updateScheduler.reset();
    m_reapScheduler.reset();
    m_requestScheduler.reset();
    m_releaseScheduler.reset();
    // Nothing is left behind with the providers: the tasks and stream requests of this extractor go
    // with it. A running extraction holds its own stream and frame.
    auto const tasks = m_extractorsByTask.keys();
    m_extractorsByTask.clear();
    m_tasksByVideo.clear();
    for (Task::Object const* task : tasks) {
        Task::View::doRemove(task);
        Task::View::forget(task);
    }
    auto const streams = m_streams;
    for (StreamObject* stream : streams)
        withdrawStream(stream);
}

void PreviewExtractor::Impl::requestPreview(Media::Video const* video, int angle)
{
    if (!video)
        return;
    m_requests[video] = angle;
    if (m_frameCache.contains(video))
        startFromCache(video);
    else
        m_requestScheduler->schedule();
}

void PreviewExtractor::Impl::requestStreams()
{
    // A stream on its way back is read no more: a video asked for again meanwhile needs a new one.
    QSet<Media::Video const*> requested;
    for (StreamObject const* stream : qAsConst(m_streams)) {
        if (!m_streamsToRelease.contains(stream))
            requested.insert(stream->source);
    }
    for (auto it = m_requests.cbegin(); it != m_requests.cend(); ++it) {
        if (requested.contains(it.key()))
            continue;
        auto* stream = new StreamObject;
        stream->source = it.key();
        stream->isUsing = true;
        stream->isAvailable = false;
        m_streams.insert(stream);
        StreamView::doAdd(stream, false);
    }
}

void PreviewExtractor::Impl::streamAdded(StreamObject const* stream)
{
    // A provider that had the stream decoded already answers at once.
    if (stream->isAvailable && m_streams.contains(const_cast<StreamObject*>(stream)))
        startFromStream(stream);
}

void PreviewExtractor::Impl::streamChanged(StreamObject const* stream, StreamObject const* before)
{
    if (!before->isAvailable && stream->isAvailable && m_streams.contains(const_cast<StreamObject*>(stream)))
        startFromStream(stream);
}

void PreviewExtractor::Impl::startFromStream(StreamObject const* stream)
{
    startTask(new FrameExtractor(stream->source, m_requests.value(stream->source, 0), stream->impl, {}));
}

void PreviewExtractor::Impl::startFromCache(Media::Video const* video)
{
    startTask(new FrameExtractor(video, m_requests.value(video, 0), {}, m_frameCache.value(video)));
}

void PreviewExtractor::Impl::startTask(FrameExtractor* extractor)
{
    auto* task = new Task::Object;
    task->type = Task::Object::Computing;
    task->priority = 1;
    task->state = Task::Object::Waiting;
    task->executor = extractor;
    m_extractorsByTask.insert(task, extractor);
    m_tasksByVideo.insert(extractor->video, task);
    Task::View::doAdd(task, false);
}

void PreviewExtractor::Impl::taskFinished(Task::Object const* task)
{
    FrameExtractor* extractor = m_extractorsByTask.value(task);
    if (!extractor)
        return;
    Media::Video const* video = extractor->video;
    if (extractor->frame)
        m_frameCache.insert(video, extractor->frame);
    // Made here: pictures belong to the GUI thread.
    Types::Image picture;
    if (extractor->picture) {
        std::unique_ptr<Types::Image> made(frameToImage(extractor->picture, Qt::black));
        if (made && !made->isNull())
            picture = *made;
    }
    m_results.insert(video, picture.isNull() ? blackPicture() : picture);
    queueStreamRelease(extractor);
    // The slide was turned again while this one ran: its picture follows from the frame now cached.
    if (m_requests.contains(video) && m_requests.value(video) != extractor->angle && m_frameCache.contains(video))
        startFromCache(video);
    m_updateScheduler->schedule();
    m_reapScheduler->schedule();
}

void PreviewExtractor::Impl::taskCancelled(Task::Object const* task)
{
    FrameExtractor const* extractor = m_extractorsByTask.value(task);
    if (!extractor)
        return;
    queueStreamRelease(extractor);
    m_reapScheduler->schedule();
}

void PreviewExtractor::Impl::queueStreamRelease(FrameExtractor const* extractor)
{
    if (!extractor->stream)
        return;
    for (StreamObject const* stream : qAsConst(m_streams)) {
        if (stream->impl == extractor->stream && !m_streamsToRelease.contains(stream))
            m_streamsToRelease.append(stream);
    }
    m_releaseScheduler->schedule();
}

void PreviewExtractor::Impl::updatePreviews()
{
    auto const videos = m_results.keys();
    for (Media::Video const* video : videos) {
        // The picture lives here while the links are made and dropped.
        Types::Image const picture = m_results.take(video);
        addConnection(video, &picture);
        removeConnection(video, &picture);
        m_requests.remove(video);
    }
}

void PreviewExtractor::Impl::reapFinished()
{
    auto const current = m_extractorsByTask;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        Task::Object const* task = it.key();
        if (task->state != Task::Object::Cancelled && task->state != Task::Object::Finished)
            continue;
        m_extractorsByTask.remove(task);
        if (m_tasksByVideo.value(it.value()->video) == task)
            m_tasksByVideo.remove(it.value()->video);
        // The task controller deletes the task and its extractor.
        Task::View::doRemove(task);
        Task::View::forget(task);
    }
}

void PreviewExtractor::Impl::releaseStreams()
{
    auto const streams = m_streamsToRelease;
    m_streamsToRelease.clear();
    for (StreamObject const* stream : streams) {
        auto* own = const_cast<StreamObject*>(stream);
        if (m_streams.contains(own))
            withdrawStream(own);
    }
}

void PreviewExtractor::Impl::withdrawStream(StreamObject* stream)
{
    m_streams.remove(stream);
    m_streamsToRelease.removeAll(stream);
    StreamView::doRemove(stream);
    StreamView::forget(stream);
    delete stream;
}

void PreviewExtractor::Impl::abortPreview(Media::Video const* video)
{
    std::vector<StreamObject*> waiting;
    for (StreamObject* stream : qAsConst(m_streams)) {
        if (stream->source == video && !stream->isAvailable)
            waiting.push_back(stream);
    }
    for (StreamObject* stream : waiting)
        withdrawStream(stream);
    m_requests.remove(video);
    m_frameCache.remove(video);
    if (Task::Object const* task = m_tasksByVideo.value(video)) {
        if (task->state == Task::Object::Waiting || task->state == Task::Object::Started) {
            auto chain = Task::View::change(task);
            chain->state = Task::Object::Cancelled;
        }
    }
}

} // namespace Slideshow
