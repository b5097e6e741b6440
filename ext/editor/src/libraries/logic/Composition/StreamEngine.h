#pragma once

#include "Composition/Range.h"
#include "Composition/Slave.h"
#include "Stream/Object.h"

#include <corebase/RefCountable.h>
#include <mediahub/ISmartMap.h>

#include <QList>
#include <QMultiMap>

#include <map>

namespace Composition {
class Object;
}
namespace Media {
template <class T> class Source;
}
namespace Composition {

// The processing graph behind one served composition stream: smart maps on which the slaves'
// streams, fillers and effects are placed, and the output chain behind them. Owned by the stream
// provider that creates it; it holds its service objects and releases them in reverse order.
// Releasing a handle of mappedStreams, fillerStreams or mappedEffects takes its placement off its map.
template <class M, class IStream, class SmartMap, class MappedStream> class StreamEngine
{
public:
    using Request = Stream::Object<M, IStream>;
    using SlaveType = Slave<M, IStream>;

    explicit StreamEngine(Request const* stream);
    StreamEngine(StreamEngine const&) = delete;
    StreamEngine& operator=(StreamEngine const&) = delete;

    // The smart map on which a range of that level is placed.
    virtual Vorlix::RefPtr<SmartMap> level2map(int level) = 0;
    // The engine's output stream.
    virtual Vorlix::RefPtr<IStream> impl() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Last step of a rebuild: bases and blending over the whole composition.
    virtual void fixup() = 0;
    // Every slave's request has its source and is available (true without slaves).
    virtual bool isReady() const;
    // Black or silence in the served format, durationUs long.
    virtual Vorlix::RefPtr<IStream> createEmptyStream(long long durationUs);
    // An effect of the class id (a transition's settings record class), not yet configured.
    virtual Vorlix::RefPtr<Vorlix::Proc::IEffect> createTransitionEffect(unsigned classId) = 0;
    // Milliseconds of the source file whose frame represents the range.
    virtual long long previewTime(Media::Source<M> const* source) const = 0;
    virtual ~StreamEngine();

    // The stretches of a level that no enabled range covers, from 0 to the end of the composition.
    QList<Composition::Range> findHoles(int level) const;

    Composition::Object const* composition = nullptr;
    Request const* stream = nullptr;
    QMultiMap<qint64, SlaveType> slaves; // by the range's from, ms
    std::map<Request const*, Vorlix::RefPtr<MappedStream>> mappedStreams;
    QList<Vorlix::RefPtr<MappedStream>> fillerStreams;
    QList<Vorlix::RefPtr<Vorlix::Proc::IMappedEffect>> mappedEffects;
    bool dirty = false;
    // The slaves may no longer match the composition's ranges and links; false while only slaves'
    // streams became ready since the last sync.
    bool slavesStale = true;
    bool previewDirty = false;
    // Where the last preview pass stopped (a slave's from, ms): the next goes on from there.
    qint64 previewResume = 0;
};

} // namespace Composition

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Composition {
extern template class StreamEngine<Media::Video, Vorlix::Proc::IStreamVideo, Vorlix::Proc::ISmartMapVideo,
    Vorlix::Proc::IMappedStreamVideo>;
extern template class StreamEngine<Media::Audio, Vorlix::Proc::IStreamAudio, Vorlix::Proc::ISmartMapAudio,
    Vorlix::Proc::IMappedStreamAudio>;
} // namespace Composition
