#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IStreamVideo.h>

#include <QObject>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Overlay {
class Preset;
}
class RelativeTimeMediator;
class VideoItem;

// Plays the video stickers of overlay scenes. Every video item registered here gets an engine that,
// whenever the item's local time changes, maps that time onto the sticker's stream (an intro, a loop
// repeated to fill the item's life, an outro), reads the frame there and puts it into the item.
// The composition engine owns the one controller and hands in a stream per resource name; the
// toolkit reaches it through the static calls, which do nothing while no controller exists.
class VideoOverlayController : public QObject
{
    Q_OBJECT
public:
    class Engine;

    // What a video item's text says of its sticker: "resource=...;intro=...;loop=...;outro=...;count=...".
    struct ItemData
    {
        std::string resource;
        long long intro = 0;
        long long loop = 0;
        long long outro = 0;
        int count = 0;
    };

    // How an item's life is laid over its stream: the part lengths in the unit of `duration`, the
    // least number of loop repetitions.
    struct Timings
    {
        long long duration = 0;
        long long intro = 0;
        long long loop = 0;
        long long outro = 0;
        int count = 0;
    };

    explicit VideoOverlayController(QObject* parent = nullptr);
    // Destroys the engines left (none calls this controller afterwards) and releases the streams.
    ~VideoOverlayController() override;

    // Gives the item an engine for the sticker its data names, showing the resource's still picture
    // until a time comes; an engine registered before for the item is replaced.
    static void registerItem(VideoItem* item, std::string const& itemData);
    // From now on the mediator's times show the mapped stream frames over a life of `duration`.
    // Nothing for an item that was never registered.
    static void setItemDuration(VideoItem* item, RelativeTimeMediator* mediator, int duration);
    // The resource names of the preset's video items (an item without one names the empty name).
    static std::set<std::string> availableResources(Overlay::Preset const* preset);

    static ItemData parseItemData(std::string const& itemData);
    // The stream position (the unit of streamDuration) that the item time shows.
    static long long mapCurrentTime(Timings const& timings, long long time, long long streamDuration);

    // Replaces the stream of the resource; a null stream leaves the resource without one.
    void useStream(std::string const& name, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream);
    void releaseStream(std::string const& name);
    // The stream the engines read for the name (it wraps the one handed in); null without one.
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> stream(std::string const& name) const;
    bool knows(std::string const& name) const;
    // Engines alive, for the items of every scene.
    int engineCount() const;

    class Streams;

private:
    // An item's end: its engine goes.
    static void forgetItem(VideoItem* item);

    static VideoOverlayController* s_instance;
    static std::mutex s_instanceMutex;

    // Guarded by s_instanceMutex.
    std::map<VideoItem*, std::shared_ptr<Engine>> m_engines;
    // Shared with the engines, so that a frame being read when the controller goes finishes safely.
    std::shared_ptr<Streams> m_streams;
};
