#pragma once

#include "MediaTestSupport.h"
#include "TaskTestSupport.h"

#include "Report/ProgressViewBase.h"
#include "Slideshow/Audio.h"
#include "Slideshow/AudioEngine.h"
#include "Slideshow/Controller.h"
#include "Slideshow/Object.h"
#include "Slideshow/PreviewFrameExtractor.h"
#include "Slideshow/Slide.h"
#include "Slideshow/SlideEngine.h"
#include "Slideshow/View.h"
#include "Stream/View.h"
#include "Task/View.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace SlideshowTest {

using MediaTest::settle;
using MediaTest::TestMedia;
using MediaTest::waitUntil;

// Lets the event loop run for `ms`.
inline void pause(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// A PNG made with QImage: `width` x `height` of one colour, cached under a name of its own.
inline QString still(QString const& name, int width, int height, QColor const& colour)
{
    return TestMedia::derive(
        QString("slideshow-%1-%2x%3.png").arg(name).arg(width).arg(height), [&]() -> std::optional<QByteArray> {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(colour);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG"))
                return std::nullopt;
            return bytes;
        });
}

// Small stills of distinct names, for slides that a test tells apart by name.
inline QString numberedStill(int index)
{
    return still(QString("still%1").arg(index), 32, 24, QColor::fromHsv((index * 40) % 360, 200, 200));
}

// Noise that no demuxer takes: the file fails to open.
inline QString corruptFile()
{
    return TestMedia::written("slideshow-noise.mp4", QByteArray(4096, '\x55'));
}

// Opens as a picture by its name, but no frame can be decoded from it.
inline QString unreadablePicture()
{
    return TestMedia::written("slideshow-unreadable.png", QByteArray("this file holds no picture at all"));
}

// A quiet 8 kHz mono wave file of `seconds`.
inline QString music(double seconds)
{
    Klipwerk::Test::AudioSpec spec;
    spec.sampleRate = 8000;
    spec.channels = 1;
    spec.durationSec = seconds;
    return TestMedia::audio(spec);
}

// Stands in for the shell's presenter of progress records: owns them, keeps its own copies of the texts,
// and can press cancel once a record shows a given number of files done.
class Presenter : public Report::Details::ProgressViewBase
{
public:
    Presenter()
        : PubSub::Agent("SlideshowTestPresenter")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~Presenter() override
    {
        if (ownerAdder().isSubscribed(objectTypeName()))
            ownerAdder().unsubscribeAll(objectTypeName());
    }

    struct Dialog
    {
        QString title;
        QString cancelText;
        int total = 0;
        std::vector<QString> labels;
        bool closed = false;
    };

    std::vector<Dialog> dialogs;
    // Cancel when a record reports this many files done; -1 never.
    int cancelAt = -1;
    // Runs while a record reports this many files done, as the event loop of a dialog would let it.
    int actAt = -1;
    std::function<void()> action;

protected:
    void addRequested(Report::Progress* progress) override
    {
        dialogs.push_back({});
        m_dialogOf[progress] = dialogs.size() - 1;
        keep(progress, dialogs.size() - 1);
        Report::Details::ProgressViewBase::addRequested(progress);
    }

    void changeRequested(Report::Progress* stored, Report::Progress* edited) override
    {
        std::size_t const index = m_dialogOf[stored];
        Dialog& dialog = dialogs[index];
        QString const label = edited->label ? QString(*edited->label) : QString();
        if (!label.isEmpty() && (dialog.labels.empty() || dialog.labels.back() != label))
            dialog.labels.push_back(label);
        keep(edited, index);
        dialog.title = *edited->title;
        dialog.cancelText = *edited->cancelButtonText;
        dialog.total = edited->total;
        if (edited->passed == cancelAt && edited->total > 0)
            edited->isCanceled = true;
        bool const act = edited->passed == actAt && stored->passed != actAt && action;
        Report::Details::ProgressViewBase::changeRequested(stored, edited);
        if (act)
            action();
    }

    void removeRequested(Report::Progress* progress) override
    {
        dialogs[m_dialogOf[progress]].closed = true;
        m_dialogOf.erase(progress);
        Report::Details::ProgressViewBase::removeRequested(progress);
    }

private:
    // The record must never point at the reporter's strings, which live only for the call.
    void keep(Report::Progress* progress, std::size_t index)
    {
        Texts& texts = m_texts[index];
        auto const hold = [](Types::String const*& field, Types::String& own) {
            static_cast<QString&>(own) = field ? QString(*field) : QString();
            field = &own;
        };
        hold(progress->title, texts.title);
        hold(progress->cancelButtonText, texts.cancel);
        hold(progress->label, texts.label);
    }

    struct Texts
    {
        Types::String title;
        Types::String cancel;
        Types::String label;
    };
    std::map<Report::Progress const*, std::size_t> m_dialogOf;
    std::map<std::size_t, Texts> m_texts;
};

// The wizard's side: makes slideshows, asks for slides and audios by path and follows what comes back.
class Wizard : public Slideshow::View
{
public:
    Wizard()
        : PubSub::Agent("SlideshowTestWizard")
    { }

    Slideshow::Object const* create()
    {
        auto* object = new Slideshow::Object;
        Slideshow::Details::ObjectViewBase::doAdd(object, false);
        return object;
    }

    void remove(Slideshow::Object const* object) { Slideshow::Details::ObjectViewBase::doRemove(object); }

    void addSlide(Slideshow::Object const* object, QString const& path, int position = -1)
    {
        Types::String const text(path);
        publish(Slideshow::SlideAddRequest(object, &text, position));
    }
    void addAudio(Slideshow::Object const* object, QString const& path, int position = -1)
    {
        Types::String const text(path);
        publish(Slideshow::AudioAddRequest(object, &text, position));
    }

    // A change of the slideshow as the wizard's settings pages make it.
    void change(Slideshow::Object const* object, std::function<void(Slideshow::Object&)> const& edit)
    {
        auto chain = Slideshow::Details::ObjectViewBase::change(object);
        edit(*chain);
    }
    void change(Slideshow::Slide const* slide, std::function<void(Slideshow::Slide&)> const& edit)
    {
        auto chain = Slideshow::Details::SlideViewBase::change(slide);
        edit(*chain);
    }
    void change(Slideshow::Audio const* audio, std::function<void(Slideshow::Audio&)> const& edit)
    {
        auto chain = Slideshow::Details::AudioViewBase::change(audio);
        edit(*chain);
    }

    static QString nameOf(Slideshow::Slide const* slide)
    {
        return slide && slide->name ? QString(*slide->name) : QString();
    }
    static std::vector<QString> slideNames(Slideshow::Object const* object)
    {
        std::vector<QString> names;
        for (Slideshow::Slide const* slide : object->slides)
            names.push_back(nameOf(slide));
        return names;
    }

    // Every change of a slideshow with the numbers of slides and audios it then had, in order.
    struct Change
    {
        Slideshow::Object const* object;
        std::size_t slides;
        std::size_t audios;
    };
    std::vector<Change> changes;
    std::vector<std::string> events;

protected:
    using Slideshow::View::slideshowChanged;
    void slideshowChanged(
        Slideshow::Object const* object, Slideshow::Object const* before, Slideshow::Object const* after) override
    {
        Slideshow::View::slideshowChanged(object, before, after);
        if (after != object)
            return;
        changes.push_back({object, object->slides.size(), object->audios.size()});
        events.push_back("slideshow changed");
    }
};

// Follows one slide from outside, as a thumbnail of the wizard would.
class SlideWatcher : public Slideshow::Details::SlideViewBase
{
public:
    explicit SlideWatcher(std::vector<std::string>& events)
        : PubSub::Agent("SlideshowTestSlideWatcher")
        , m_events(events)
    { }

protected:
    void slideRemoved(Slideshow::Slide const*) override { m_events.push_back("slide removed"); }

private:
    std::vector<std::string>& m_events;
};

// Sees every decoded-stream request and every task of the preview extraction.
class PreviewWatcher : public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>, public Task::View
{
public:
    using StreamObject = Stream::Object<Media::Video, Vorlix::Proc::IStreamVideo>;
    using Extractor = Slideshow::PreviewExtractor::Impl::FrameExtractor;

    PreviewWatcher()
        : PubSub::Agent("SlideshowTestPreviewWatcher")
    {
        StreamView::observerAdder().subscribeAll(StreamView::objectTypeName());
        Task::View::observerAdder().subscribeAll(Task::View::objectTypeName());
    }
    ~PreviewWatcher() override
    {
        StreamView::observerAdder().unsubscribeAll(StreamView::objectTypeName());
        Task::View::observerAdder().unsubscribeAll(Task::View::objectTypeName());
    }

    int streamsOf(Media::Video const* video) const { return countOf(m_streamsAdded, video); }
    int streamsRemovedOf(Media::Video const* video) const { return countOf(m_streamsRemoved, video); }
    int tasksOf(Media::Video const* video) const { return countOf(m_tasks, video); }
    int cancelledOf(Media::Video const* video) const { return countOf(m_cancelled, video); }
    // A request of this extractor that has not become available yet.
    bool hasWaitingStream(Media::Video const* video) const
    {
        for (auto const& [stream, entry] : StreamView::knownObjects()) {
            if (stream->source == video && !stream->isAvailable && m_extractorStreams.count(stream))
                return true;
        }
        return false;
    }

    bool knowsTask(Task::Object const* task) const { return Task::View::knows(task); }

    std::vector<Task::Object const*> tasks;
    // Runs when an extraction task is added, before it can have run.
    std::function<void(Media::Video const*)> onExtraction;

protected:
    using StreamView = Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>;
    using StreamView::streamAdded;
    using StreamView::streamRemoved;
    using Task::View::taskAdded;
    using Task::View::taskCancelled;

    void streamAdded(StreamObject const* stream) override
    {
        if (stream->isUsing) {
            m_extractorStreams.insert({stream, true});
            ++m_streamsAdded[stream->source];
        }
    }
    void streamRemoved(StreamObject const* stream) override
    {
        if (m_extractorStreams.erase(stream))
            ++m_streamsRemoved[stream->source];
    }
    void taskAdded(Task::Object const* task) override
    {
        if (auto const* extractor = dynamic_cast<Extractor const*>(task->executor)) {
            ++m_tasks[extractor->video];
            m_taskVideo[task] = extractor->video;
            tasks.push_back(task);
            EXPECT_EQ(task->type, Task::Object::Computing);
            EXPECT_EQ(task->priority, 1);
            if (onExtraction)
                onExtraction(extractor->video);
        }
    }
    void taskCancelled(Task::Object const* task) override
    {
        auto const found = m_taskVideo.find(task);
        if (found != m_taskVideo.end())
            ++m_cancelled[found->second];
    }
    void taskRemoved(Task::Object const* task) override { m_taskVideo.erase(task); }

private:
    static int countOf(std::map<Media::Video const*, int> const& counts, Media::Video const* video)
    {
        auto const found = counts.find(video);
        return found == counts.end() ? 0 : found->second;
    }

    std::map<StreamObject const*, bool> m_extractorStreams;
    std::map<Media::Video const*, int> m_streamsAdded;
    std::map<Media::Video const*, int> m_streamsRemoved;
    std::map<Media::Video const*, int> m_tasks;
    std::map<Media::Video const*, int> m_cancelled;
    std::map<Task::Object const*, Media::Video const*> m_taskVideo;
};

// Holds every thread of one task queue at a gate, so that what is queued after stays waiting.
class QueueBlocker : public Task::View
{
public:
    QueueBlocker(Task::Object::Type type, int threads)
        : PubSub::Agent("SlideshowTestBlocker")
        , m_type(type)
        , m_threads(threads)
    { }
    ~QueueBlocker() override { release(); }

    bool block()
    {
        for (int i = 0; i < m_threads; ++i) {
            auto* task = new Task::Object;
            task->type = m_type;
            task->priority = 5;
            task->executor = new TaskTest::GatedExecutor(m_shared, m_gate);
            m_tasks.push_back(task);
            doAdd(task, false);
        }
        return waitUntil([&] { return m_shared.entered == m_threads; });
    }

    void release()
    {
        if (m_tasks.empty())
            return;
        m_gate.open();
        waitUntil([&] {
            return std::all_of(m_tasks.begin(), m_tasks.end(),
                [](Task::Object const* task) { return task->state == Task::Object::Finished; });
        });
        for (Task::Object const* task : m_tasks)
            doRemove(task);
        m_tasks.clear();
    }

private:
    Task::Object::Type m_type;
    int m_threads;
    TaskTest::Shared m_shared;
    TaskTest::Gate m_gate;
    std::vector<Task::Object const*> m_tasks;
};

// Every thread of the "Computing" queue.
class ComputingBlocker : public QueueBlocker
{
public:
    ComputingBlocker()
        : PubSub::Agent("SlideshowTestBlocker")
        , QueueBlocker(Task::Object::Computing, std::max(2, QThread::idealThreadCount()))
    { }
};

// Colour of a pixel of a picture.
inline QColor pixel(Types::Image const& image, int x, int y)
{
    return image.toImage().pixelColor(x, y);
}

inline bool isRed(QColor const& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

inline bool isBlack(QColor const& colour)
{
    return colour.red() < 30 && colour.green() < 30 && colour.blue() < 30;
}

} // namespace SlideshowTest
