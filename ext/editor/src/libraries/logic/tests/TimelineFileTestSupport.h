#pragma once

#include "TimelineCpstTestSupport.h"

#include "Media/File.h"
#include "Media/View.h"
#include "Report/Progress.h"
#include "Report/ProgressViewBase.h"
#include "Timeline/FileEngine.h"
#include "Timeline/ProgressEngine.h"

#include <QSize>

#include <map>
#include <memory>
#include <vector>

namespace TimelineTest {

// Stands in for the media controller: takes every added file and opens or fails it when told.
class FakeMedia : public Media::View<Media::File>
{
public:
    FakeMedia()
        : PubSub::Agent("TimelineTest::FakeMedia")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~FakeMedia() override
    {
        ownerAdder().unsubscribeAll(objectTypeName());
        for (auto const& file : m_files)
            forget(file.get());
    }

    // Whether the file was added here, and so is deleted with this stand-in.
    bool holds(Media::File const* file) const { return m_paths.count(file) > 0; }

    Media::File const* byPath(QString const& path) const
    {
        for (auto const& file : m_files) {
            if (m_paths.at(file.get()) == path)
                return file.get();
        }
        return nullptr;
    }

    // A file with a picture of `video` (none when empty) and sound when asked, of `length` ms.
    void open(Media::File const* file, long long length, QSize video = QSize(640, 360), bool audio = true)
    {
        Media::File edited(*file);
        edited.isOpening = false;
        edited.isOpened = true;
        edited.length = length;
        if (!video.isEmpty()) {
            m_videoTracks.push_back(std::make_unique<Media::File::Track::Video>());
            m_videoTracks.back()->file = file;
            m_videoTracks.back()->width = video.width();
            m_videoTracks.back()->height = video.height();
            edited.videoTracks.push_back(m_videoTracks.back().get());
        }
        if (audio) {
            m_audioTracks.push_back(std::make_unique<Media::File::Track::Audio>());
            m_audioTracks.back()->file = file;
            edited.audioTracks.push_back(m_audioTracks.back().get());
        }
        m_compositions.push_back(std::make_unique<Composition::Object>());
        m_ranges.push_back(std::make_unique<Composition::Range>());
        m_ranges.back()->to = length;
        m_compositions.back()->range = m_ranges.back().get();
        edited.composition = m_compositions.back().get();
        doChange(file, &edited);
    }

    void fail(Media::File const* file)
    {
        Media::File edited(*file);
        edited.isOpening = false;
        edited.isFailed = true;
        doChange(file, &edited);
    }

    std::vector<Media::File const*> removed;
    std::vector<Media::File const*> added;
    // When off, added files keep the path the controller gave them, as the real media controller does.
    bool copyPaths = true;

protected:
    void addRequested(Media::File* file) override
    {
        // A file removed and added again is held once.
        if (!m_paths.count(file))
            m_files.emplace_back(file);
        m_paths[file] = file->path ? QString(*file->path) : QString();
        if (copyPaths) {
            m_strings.push_back(std::make_unique<Types::String>(m_paths[file]));
            file->path = m_strings.back().get();
        }
        added.push_back(file);
        Media::View<Media::File>::addRequested(file);
    }
    void removeRequested(Media::File* file) override
    {
        removed.push_back(file);
        Media::View<Media::File>::removeRequested(file);
    }

private:
    std::vector<std::unique_ptr<Media::File>> m_files;
    std::map<Media::File const*, QString> m_paths;
    std::vector<std::unique_ptr<Types::String>> m_strings;
    std::vector<std::unique_ptr<Media::File::Track::Video>> m_videoTracks;
    std::vector<std::unique_ptr<Media::File::Track::Audio>> m_audioTracks;
    std::vector<std::unique_ptr<Composition::Object>> m_compositions;
    std::vector<std::unique_ptr<Composition::Range>> m_ranges;
};

// Stands in for the shell's report presenter: owns the progress records and remembers what they showed.
class Presenter : public Report::Details::ProgressViewBase
{
public:
    struct Shown
    {
        int total;
        int passed;
        QString title;
        QString label;
        QString cancel;
        bool uniqueModal;
    };

    Presenter()
        : PubSub::Agent("TimelineTest::Presenter")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~Presenter() override { ownerAdder().unsubscribeAll(objectTypeName()); }

    void cancel(Report::Progress const* progress)
    {
        Report::Progress edited(*progress);
        edited.isCanceled = true;
        doChange(progress, &edited);
    }

    Report::Progress const* current() const { return knownObjects().empty() ? nullptr : knownObjects().begin()->first; }

    std::vector<Shown> shown; // every add and change, in order
    int adds = 0;
    int removes = 0;

protected:
    void addRequested(Report::Progress* progress) override
    {
        ++adds;
        record(*progress);
        Report::Details::ProgressViewBase::addRequested(progress);
    }
    void changeRequested(Report::Progress* stored, Report::Progress* edited) override
    {
        if (!edited->isCanceled)
            record(*edited);
        Report::Details::ProgressViewBase::changeRequested(stored, edited);
    }
    void removeRequested(Report::Progress* progress) override
    {
        ++removes;
        Report::Details::ProgressViewBase::removeRequested(progress);
    }

private:
    void record(Report::Progress const& progress)
    {
        auto text = [](Types::String const* s) { return s ? QString(*s) : QString(); };
        shown.push_back({progress.total, progress.passed, text(progress.title), text(progress.label),
            text(progress.cancelButtonText), progress.uniqueModal});
    }
};

// A view that sends the file requests the editor's views send.
class Importer : public Client
{
public:
    void addFile(Object const* timeline, QString const& path, long long position = -1, TrackType track = NoTrack)
    {
        Types::String const text(path);
        PubSub::Details::SinglePublisher<Timeline::FileAddRequest>::publish(
            Timeline::FileAddRequest(timeline, &text, position, track));
    }
    void addFile(Object const* timeline, Types::String const* path)
    {
        PubSub::Details::SinglePublisher<Timeline::FileAddRequest>::publish(Timeline::FileAddRequest(timeline, path));
    }
    void addRecording(Object const* timeline, Types::String const* path, TrackType track, long long at)
    {
        PubSub::Details::SinglePublisher<Timeline::ClipAddRequest>::publish(
            Timeline::ClipAddRequest(timeline, path, track, 0, at, 2, false));
    }
    void addRecording(
        Object const* timeline, QString const& path, TrackType track, int level, long long at, bool select)
    {
        Types::String const text(path);
        PubSub::Details::SinglePublisher<Timeline::ClipAddRequest>::publish(
            Timeline::ClipAddRequest(timeline, &text, track, level, at, 2, select));
    }
};

} // namespace TimelineTest
