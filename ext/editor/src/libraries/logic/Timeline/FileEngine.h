#pragma once

#include "Media/File.h"
#include "Media/View.h"
#include "Message/Types.h"
#include "PubSub/Publisher.h"
#include "Timeline/Controller.h"

#include <map>

namespace Timeline {

// A media file was handed to the media controller for a timeline; routed to that timeline.
class FileAddingNotification : public ::Message::Types::Notification<Timeline::Object>
{
public:
    FileAddingNotification(Timeline::Object const* timeline, Media::File const* file)
        : ::Message::Types::Notification<Timeline::Object>(const_cast<Timeline::Object*>(timeline))
        , file(file)
    { }

    Media::File const* file;
};

// A file the user asked to add has been analysed; routed to the file.
class UserFileAnalyzedNotification : public ::Message::Types::Notification<Media::File>
{
public:
    explicit UserFileAnalyzedNotification(Media::File const* file)
        : ::Message::Types::Notification<Media::File>(const_cast<Media::File*>(file))
    { }
};

// Hands media files to the media controller for a timeline, observes them and relays their opening or
// failure to the controller. The media controller owns the files.
class Controller::FileEngine : public Media::View<Media::File>,
                               public PubSub::Publisher<FileAddingNotification, UserFileAnalyzedNotification>
{
public:
    explicit FileEngine(Controller& controller);
    ~FileEngine() override;

    // Records the file for the timeline and asks the media controller to take and analyse it.
    void addFile(Media::File const* file, Timeline::Object const* timeline);
    bool recordsFile(Media::File const* file, Timeline::Object const* timeline) const;
    // The timeline the file was added for; null when none is recorded.
    Timeline::Object const* fileTimeline(Media::File const* file) const;

    void removeFile(Media::File const* file);
    void removeFiles(Timeline::Object const* timeline);

    std::map<Media::File const*, Timeline::Object const*> const& fileTimelines() const { return m_fileTimelines; }

protected:
    using Media::View<Media::File>::fileAdded;
    using Media::View<Media::File>::fileOpened;
    using Media::View<Media::File>::fileFailed;
    void fileAdded(Media::File const* file) override;
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;

private:
    bool isUserFile(Media::File const* file) const;

    Controller& m_controller;
    std::map<Media::File const*, Timeline::Object const*> m_fileTimelines;
};

} // namespace Timeline
