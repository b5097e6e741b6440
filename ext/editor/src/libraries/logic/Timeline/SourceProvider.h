#pragma once

#include "Composition/RangeChanges.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"
#include "Media/OverlaySource.h"
#include "Media/Source.h"
#include "PubSub/Publisher.h"
#include "Timeline/BuildContext.h"
#include "Timeline/Controller.h"
#include "Timeline/RangePool.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace Composition {
class Object;
}
namespace Resource {
class Video;
class Audio;
} // namespace Resource

namespace Timeline {

// Owns the composition ranges of the controller's clips and the pooled generated ranges, keeps each
// clip's media or overlay source in line with the clip, and tells the composition engine what each
// range plays through one connection view per source kind. One per controller, for all its timelines.
class SourceProvider : public Composition::RangeView, public PubSub::Publisher<Composition::RangeChanges>
{
public:
    template <class T> class Links : public Connection::View<Composition::Range, T>
    {
    public:
        Links()
            : PubSub::Agent("Timeline::SourceProvider")
        { }
    };
    using VideoSource = Media::Source<Media::Video>;
    using AudioSource = Media::Source<Media::Audio>;

    explicit SourceProvider(Controller& controller);
    ~SourceProvider() override;

    // Clip side.
    void provideSource(Timeline::Clip const* clip, ClipTiming const& timing);
    void updateSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing);
    // Both of the above for one clip, with one look-up.
    Composition::Range const* updateClipTiming(Timeline::Clip const* clip, RangeDesc const& desc,
        ClipTiming const& timing, Timeline::Object const* timeline = nullptr);
    void updateSourceContent(Timeline::Clip const* clip);
    void mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, VideoSource& source);
    void mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, AudioSource& source);
    void mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, Media::OverlaySource& source);
    // `timeline` decides the track switches; the clip's own timeline when null. The clip's range, null for none.
    Composition::Range const* updateRangeTiming(
        Timeline::Clip const* clip, RangeDesc const& desc, Timeline::Object const* timeline = nullptr);
    void reconnectPendingClips();
    // From the first hold to the last release, the changes of clip ranges are applied at once and told to the
    // ranges' observers in one message at the end; `expected` is how many may come.
    void holdRangeChanges(std::size_t expected);
    void releaseRangeChanges();
    void cleanupSource(Timeline::Clip const* clip);
    void link(Timeline::Object const* timeline, Composition::Object const* composition);

    VideoSource const* videoSourceOf(Timeline::Clip const* clip) const;
    AudioSource const* audioSourceOf(Timeline::Clip const* clip) const;
    Media::OverlaySource const* overlaySourceOf(Timeline::Clip const* clip) const;
    Composition::Range const* clipRange(Timeline::Clip const* clip) const;
    bool isPending(Timeline::Clip const* clip) const { return m_pending.count(clip) != 0; }

    // Generated side.
    Composition::Range const* acquireRange(Composition::Object const* composition, RangeDesc const& desc);
    Composition::Range const* acquireMediaRange(
        Composition::Object const* composition, RangeDesc const& desc, VideoSource const& source);
    Composition::Range const* acquireMediaRange(
        Composition::Object const* composition, RangeDesc const& desc, AudioSource const& source);
    Composition::Range const* acquireOverlayRange(
        Composition::Object const* composition, RangeDesc const& desc, Media::OverlaySource const& source);
    Composition::Range const* acquireEmptyMediaRange(
        Composition::Object const* composition, RangeDesc const& desc, Media::Video const& settings);
    Composition::Range const* acquireEmptyMediaRange(
        Composition::Object const* composition, RangeDesc const& desc, Media::Audio const& settings);
    // A generated range handed out again for the same part: retimed, and connected again to the given source only
    // when that differs from the one it plays.
    void reuseMediaRange(Composition::Range const* range, RangeDesc const& desc, VideoSource const& source);
    void reuseMediaRange(Composition::Range const* range, RangeDesc const& desc, AudioSource const& source);
    // The same for an empty range, whose source only follows the range's length.
    void reuseEmptyMediaRange(Composition::Range const* range, RangeDesc const& desc);
    void releaseGeneratedRange(Composition::Range const* range);
    void flushGeneratedRanges(Composition::Object const* composition);
    // Flushes and deletes every pooled range of a composition that goes away.
    void dropComposition(Composition::Object const* composition);
    void updateRangeTiming(Composition::Range const* range, RangeDesc const& desc);

    VideoSource const* videoSourceOf(Composition::Range const* range) const;
    AudioSource const* audioSourceOf(Composition::Range const* range) const;
    Media::OverlaySource const* overlaySourceOf(Composition::Range const* range) const;

    RangePool const& pool() const { return m_pool; }
    Links<VideoSource> const& videoLinks() const { return m_videoLinks; }
    Links<AudioSource> const& audioLinks() const { return m_audioLinks; }
    Links<Media::OverlaySource> const& overlayLinks() const { return m_overlayLinks; }

private:
    void reconnect(Composition::Range const* range, VideoSource const* source);
    void reconnect(Composition::Range const* range, AudioSource const* source);
    void reconnect(Composition::Range const* range, Media::OverlaySource const* source);
    void disconnectAll(Composition::Range const* range);
    void chooseSource(Timeline::Clip const* clip);
    struct ClipState;
    // `held`: the change may wait in the held ones, as a clip range's may while they are held; `state`: the clip's,
    // when the range is a clip's own.
    void changeRange(Composition::Range const* range, RangeDesc const& desc, bool enabled, bool held = false,
        ClipState* state = nullptr);
    void changeRange(
        Timeline::Clip const* clip, ClipState& state, RangeDesc const& desc, Timeline::Object const* timeline);
    Composition::Range* ownedRange(ClipState& state) const;
    void tellHeldChanges();
    void applySourceTiming(Timeline::Clip const* clip, ClipState& state, ClipTiming const& timing);

    Controller& m_controller;
    Links<VideoSource> m_videoLinks;
    Links<AudioSource> m_audioLinks;
    Links<Media::OverlaySource> m_overlayLinks;

    // A clip's range, null for none, and the timing its source was last mapped from; one look-up for both.
    struct ClipState
    {
        Composition::Range const* range = nullptr;
        std::optional<ClipTiming> applied;
        // The hold its range's change waits in, when it is `m_holdSerial`.
        unsigned held = 0;
        // What the table said of `ownedOf` when it had seen `ownedEdits` edits: a ripple asks again for every clip.
        Composition::Range const* ownedOf = nullptr;
        Composition::Range* owned = nullptr;
        std::optional<unsigned long> ownedEdits;
    };
    // Hashed: a rebuild looks every clip up several times. Stored sources keep their address.
    std::unordered_map<Timeline::Clip const*, ClipState> m_clips;
    std::unordered_map<Timeline::Clip const*, VideoSource> m_videoSources;
    std::unordered_map<Timeline::Clip const*, AudioSource> m_audioSources;
    std::unordered_map<Timeline::Clip const*, Media::OverlaySource> m_overlaySources;
    std::unordered_set<Timeline::Clip const*> m_pending;

    std::map<Composition::Range const*, VideoSource> m_generatedVideo;
    std::map<Composition::Range const*, AudioSource> m_generatedAudio;
    std::map<Composition::Range const*, Media::OverlaySource> m_generatedOverlay;
    RangePool m_pool;
    // Clip range changes applied and not yet told, in their order; the serial names the current batch of them.
    int m_holding = 0;
    unsigned m_holdSerial = 1;
    std::vector<Composition::RangeChanges::Change> m_heldChanges;
    std::map<Composition::Range const*, std::unique_ptr<Resource::Video const>> m_emptyVideo;
    std::map<Composition::Range const*, std::unique_ptr<Resource::Audio const>> m_emptyAudio;
};

} // namespace Timeline
