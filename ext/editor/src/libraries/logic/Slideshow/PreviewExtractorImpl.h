#pragma once

#include "Connection/View.h"
#include "Slideshow/PreviewExtractor.h"
#include "Stream/View.h"
#include "Task/Object.h"
#include "Task/View.h"
#include "Types/Image.h"

#include <corebase/RefCountable.h>

#include <QList>
#include <QMap>
#include <QSet>

#include <memory>

namespace Vorlix::Proc {
class IDataVideo;
class IStreamVideo;
} // namespace Vorlix::Proc
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Slideshow {

// The bookkeeping of the preview extractor, on the GUI thread: stream requests per video, one task per
// extraction, the scaled first frames kept for later turns, and the finished pictures until delivered.
class PreviewExtractor::Impl : public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>,
                               public Connection::View<Media::Video, Types::Image>,
                               public Task::View
{
public:
    class FrameExtractor;
    using StreamObject = Stream::Object<Media::Video, Vorlix::Proc::IStreamVideo>;

    Impl();
    ~Impl() override;
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    void requestPreview(Media::Video const* video, int angle);
    void abortPreview(Media::Video const* video);

protected:
    using StreamView = Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>;
    using LinkView = Connection::View<Media::Video, Types::Image>;

    using StreamView::streamAdded;
    using StreamView::streamChanged;
    using Task::View::taskCancelled;
    using Task::View::taskFinished;
    void streamAdded(StreamObject const* stream) override;
    void streamChanged(StreamObject const* stream, StreamObject const* before) override;
    void taskCancelled(Task::Object const* task) override;
    void taskFinished(Task::Object const* task) override;

private:
    void requestStreams();
    void releaseStreams();
    void reapFinished();
    void updatePreviews();

    void startFromStream(StreamObject const* stream);
    void startFromCache(Media::Video const* video);
    void startTask(FrameExtractor* extractor);
    // The stream of a task that ended goes back after a while, with the others that ended meanwhile.
    void queueStreamRelease(FrameExtractor const* extractor);
    void withdrawStream(StreamObject* stream);

    QMap<Media::Video const*, int> m_requests;
    QMap<Media::Video const*, Vorlix::RefPtr<Vorlix::Proc::IDataVideo>> m_frameCache;
    QMap<Media::Video const*, Types::Image> m_results;
    QMap<Media::Video const*, Task::Object const*> m_tasksByVideo;
    QMap<Task::Object const*, FrameExtractor*> m_extractorsByTask;
    QList<StreamObject const*> m_streamsToRelease;
    // Every stream request made here and not yet withdrawn, answered or not.
    QSet<StreamObject*> m_streams;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_releaseScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_requestScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_reapScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<Impl>> m_updateScheduler;
};

} // namespace Slideshow
