#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/FrameInfo.h>
#include <formatconf/SampleInfo.h>
#include <mediahub/IEffect.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// A stream placed on a smart map. The placement lasts as long as its handle: releasing the last
// reference takes the stream off the map.
class IMappedStream : public virtual IRefCountable
{
public:
    // Where the stream starts on the map, microseconds.
    virtual void SetStartTime(long long startUs) = 0;
    virtual long long GetStartTime() const = 0;
    // Higher values lie over lower ones; equal values keep the order of placement.
    virtual void SetZValue(int z) = 0;
    virtual int GetZValue() const = 0;

protected:
    ~IMappedStream() override = default;
};

class IMappedStreamVideo : public virtual IMappedStream
{
public:
    virtual RefPtr<IStreamVideo> GetStream() const = 0;

protected:
    ~IMappedStreamVideo() override = default;
};

class IMappedStreamAudio : public virtual IMappedStream
{
public:
    virtual RefPtr<IStreamAudio> GetStream() const = 0;

protected:
    ~IMappedStreamAudio() override = default;
};

// An effect placed over [start, end) of a smart map; it sees effect-local time scaled to
// 0..1000000 over its span. Releasing the last reference takes it off the map.
class IMappedEffect : public virtual IRefCountable
{
public:
    static constexpr long long LOCAL_SPAN = 1000000;

    virtual RefPtr<IEffect> GetEffect() const = 0;
    virtual long long GetStartTime() const = 0;
    virtual long long GetEndTime() const = 0;

protected:
    ~IMappedEffect() override = default;
};

// Streams placed in time and stacked by z value, read as one stream whose length is the latest
// end of its placements (0 when empty). Between Lock and Unlock readers of the map wait, so a
// caller can change several placements at once.
class ISmartMap
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual int GetStreamCount() const = 0;
    virtual int GetEffectCount() const = 0;

protected:
    ~ISmartMap() = default;
};

// Frames follow the union of the frame times of the placed streams. Where layers overlap they are
// composited source-over (premultiplied BGRA) after the active effects have had them.
class ISmartMapVideo : public virtual IStreamVideo, public ISmartMap
{
public:
    // Throws Vorlix::InvalidArgumentException for a null stream.
    virtual RefPtr<IMappedStreamVideo> AddStream(const RefPtr<IStreamVideo>& stream, long long startUs = 0, int z = 0)
        = 0;
    // An effect of one frame (IEffectVideo) works on the topmost layer; a layer effect
    // (IEffectVideoLayers) on the layers. Throws Vorlix::InvalidArgumentException for a null effect
    // or an empty span.
    virtual RefPtr<IMappedEffect> AddEffect(const RefPtr<IEffectVideo>& effect, long long startUs, long long endUs) = 0;
    // The size of frames where nothing is placed (transparent) and the step at which animated
    // effects are sampled; both follow the output the map feeds.
    virtual void SetCanvas(const Conf::FrameInfo& frame, long long frameIntervalUs) = 0;

protected:
    ~ISmartMapVideo() override = default;
};

// Blocks of a fixed number of samples in the map's sample format; each placed stream is converted
// to it. Where streams overlap the topmost plays, unless a mixer effect sums them or a crossfade
// ramps two of them.
class ISmartMapAudio : public virtual IStreamAudio, public ISmartMap
{
public:
    virtual RefPtr<IMappedStreamAudio> AddStream(const RefPtr<IStreamAudio>& stream, long long startUs = 0, int z = 0)
        = 0;
    virtual RefPtr<IMappedEffect> AddEffect(const RefPtr<IEffectAudio>& effect, long long startUs, long long endUs) = 0;
    // Stereo 16-bit 44100 Hz until set. Throws Vorlix::InvalidArgumentException for an incomplete
    // description.
    virtual void SetSampleInfo(const Conf::SampleInfo& info) = 0;
    virtual Conf::SampleInfo GetSampleInfo() const = 0;

protected:
    ~ISmartMapAudio() override = default;
};

} // namespace Vorlix::Proc
