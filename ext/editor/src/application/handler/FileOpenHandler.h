#pragma once

#include "handler/AbstractFileOpenHandler.h"

#include "PubSub/Subscriber.h"
#include "Timeline/FileEngine.h"
#include "Timeline/View.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

// Reports the media files added to the main window's timeline that cannot be used: files that fail to
// open, and opened files without the track their clips need. Clips on such files are taken off the
// timeline or kept marked broken, as the user chooses.
class FileOpenHandler : public AbstractFileOpenHandler,
                        public Timeline::View,
                        public PubSub::Subscriber<Timeline::FileAddingNotification>
{
    Q_OBJECT
public:
    explicit FileOpenHandler(QObject* parent);
    ~FileOpenHandler() override;

    // The timeline whose added files are watched; null for none.
    void setTimeline(Timeline::Object const* timeline);
    Timeline::Object const* timeline() const { return m_timeline; }

    int resolve(Media::File const* file) const override;
    void notify(Timeline::FileAddingNotification const& notification) override;

protected:
    void makeProcessErrors() override;
    using Timeline::Details::ObjectViewBase::timelineRemoved;
    void timelineRemoved(Timeline::Object const* timeline) override;

private:
    struct Analysis
    {
        std::set<Media::File const*> problemFiles;
        std::set<Media::File const*> unclaimedFiles; // problem files that no clip uses
        std::vector<Timeline::Clip const*> problemClips; // clips on problem files, not broken yet
    };
    Analysis analyse() const;
    bool hasClipOn(Media::File const* file, Timeline::Clip::ClipType type) const;
    void markBroken(Timeline::Clip const* clip);

    Timeline::Object const* m_timeline = nullptr;
    // While the files are analysed: the kinds of clip on each file, listed once instead of searched for per file.
    mutable std::optional<std::set<std::pair<Media::File const*, Timeline::Clip::ClipType>>> m_clipKinds;
};
