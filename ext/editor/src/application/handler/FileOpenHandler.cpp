#include "handler/FileOpenHandler.h"

#include "Dialog.h"
#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <utility>

FileOpenHandler::FileOpenHandler(QObject* parent)
    : PubSub::Agent("FileOpenHandler")
    , AbstractFileOpenHandler(parent)
{ }

FileOpenHandler::~FileOpenHandler()
{
    setTimeline(nullptr);
}

void FileOpenHandler::setTimeline(Timeline::Object const* timeline)
{
    if (Timeline::Object const* previous = std::exchange(m_timeline, nullptr)) {
        PubSub::Details::SubscriberBase::unsubscribe(previous);
        if (timelineIsObserved(previous))
            timelineForget(previous);
    }
    if (!timeline)
        return;
    m_timeline = timeline;
    timelineObserve(timeline);
    PubSub::Details::SubscriberBase::subscribe(timeline);
}

void FileOpenHandler::timelineRemoved(Timeline::Object const* timeline)
{
    // The record goes after its removal: nothing may refer to it any more.
    if (timeline && timeline == m_timeline) {
        PubSub::Details::SubscriberBase::unsubscribe(timeline);
        m_timeline = nullptr;
    }
    Timeline::Details::ObjectViewBase::timelineRemoved(timeline);
}

void FileOpenHandler::notify(Timeline::FileAddingNotification const& notification)
{
    if (notification.file)
        watchFile(notification.file);
}

bool FileOpenHandler::hasClipOn(Media::File const* file, Timeline::Clip::ClipType type) const
{
    if (!m_timeline)
        return false;
    if (m_clipKinds)
        return m_clipKinds->count({file, type}) != 0;
    for (auto const& entry : m_timeline->clips) {
        if (entry.first->file == file && entry.first->type == type)
            return true;
    }
    return false;
}

int FileOpenHandler::resolve(Media::File const* file) const
{
    int const base = AbstractFileOpenHandler::resolve(file);
    // Tracks are known only once the file has been opened; a file still opening, or closed, has none listed.
    if (base != Usable || !file || file->isOpening || !file->isOpened)
        return base;
    if (hasClipOn(file, Timeline::Clip::VideoClip) && file->videoTracks.empty())
        return NoVideoTrack;
    if (hasClipOn(file, Timeline::Clip::AudioClip) && file->audioTracks.empty())
        return NoAudioTrack;
    return Usable;
}

FileOpenHandler::Analysis FileOpenHandler::analyse() const
{
    Analysis analysis;
    if (m_timeline) {
        m_clipKinds.emplace();
        for (auto const& entry : m_timeline->clips)
            m_clipKinds->emplace(entry.first->file, entry.first->type);
    }
    analysis.problemFiles = makeFilesAnalyze();
    m_clipKinds.reset();
    if (analysis.problemFiles.empty())
        return analysis;
    std::set<Media::File const*> claimed;
    if (m_timeline) {
        for (auto const& entry : m_timeline->clips) {
            Timeline::Clip const* clip = entry.first;
            if (!clip->file || !analysis.problemFiles.count(clip->file))
                continue;
            claimed.insert(clip->file);
            if (!clip->broken)
                analysis.problemClips.push_back(clip);
        }
    }
    for (Media::File const* file : analysis.problemFiles) {
        if (!claimed.count(file))
            analysis.unclaimedFiles.insert(file);
    }
    return analysis;
}

void FileOpenHandler::markBroken(Timeline::Clip const* clip)
{
    if (!clipIsObserved(clip))
        return;
    Message::View<Timeline::Clip>::SetterChain chain(static_cast<Message::View<Timeline::Clip>*>(this), clip);
    chain->broken = true;
}

void FileOpenHandler::makeProcessErrors()
{
    Analysis analysis = analyse();
    if (analysis.problemFiles.empty())
        return;
    bool remove = false;
    if (!analysis.unclaimedFiles.empty() || !analysis.problemClips.empty()) {
        remove = Dialog::showHasFailedFiles(!analysis.problemClips.empty(), QString());
        // Files and clips may have changed while the question was open.
        analysis = analyse();
    }
    for (Media::File const* file : analysis.problemFiles)
        fileForget(file);
    if (analysis.problemClips.empty() || !m_timeline)
        return;
    if (!remove) {
        for (Timeline::Clip const* clip : analysis.problemClips)
            markBroken(clip);
        return;
    }
    // One change of the timeline takes all of them out.
    auto chain = timelineChange(m_timeline);
    for (Timeline::Clip const* clip : analysis.problemClips) {
        markBroken(clip);
        chain->clips.erase(clip);
    }
}
