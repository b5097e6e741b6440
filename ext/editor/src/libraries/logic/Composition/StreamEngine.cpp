#include "Composition/StreamEngine.h"

#include "Composition/Object.h"
#include "EmptyStream/EmptyStream.h"
#include "Media/Audio.h"
#include "Media/Source.h"
#include "Media/Video.h"

#include <algorithm>

namespace Composition {

template <class M, class IStream, class SmartMap, class MappedStream>
StreamEngine<M, IStream, SmartMap, MappedStream>::StreamEngine(Request const* stream)
    : stream(stream)
{ }

template <class M, class IStream, class SmartMap, class MappedStream>
StreamEngine<M, IStream, SmartMap, MappedStream>::~StreamEngine() = default;

template <class M, class IStream, class SmartMap, class MappedStream>
bool StreamEngine<M, IStream, SmartMap, MappedStream>::isReady() const
{
    for (SlaveType const& slave : slaves) {
        if (!slave.stream || !slave.stream->source || !slave.stream->isAvailable)
            return false;
    }
    return true;
}

template <class M, class IStream, class SmartMap, class MappedStream>
Vorlix::RefPtr<IStream> StreamEngine<M, IStream, SmartMap, MappedStream>::createEmptyStream(long long durationUs)
{
    return EmptyStream::create(stream ? stream->source : nullptr, durationUs);
}

template <class M, class IStream, class SmartMap, class MappedStream>
QList<Composition::Range> StreamEngine<M, IStream, SmartMap, MappedStream>::findHoles(int level) const
{
    QList<Composition::Range> holes;
    long long const end = composition && composition->range ? composition->range->to : 0;
    auto hole = [&](long long from, long long to) {
        Composition::Range range;
        range.parent = nullptr;
        range.from = from;
        range.to = to;
        range.level = level;
        range.zValue = 0;
        range.enabled = true;
        holes.append(range);
    };
    long long cursor = 0;
    for (auto it = slaves.constBegin(); it != slaves.constEnd(); ++it) {
        Composition::Range const* range = it.value().range;
        if (!range || !range->enabled || range->level != level)
            continue;
        if (cursor < it.key())
            hole(cursor, it.key());
        cursor = std::max(cursor, range->to);
    }
    // A range reaching past the end leaves no hole there (not one of negative length).
    if (cursor < end)
        hole(cursor, end);
    return holes;
}

template class StreamEngine<Media::Video, Vorlix::Proc::IStreamVideo, Vorlix::Proc::ISmartMapVideo,
    Vorlix::Proc::IMappedStreamVideo>;
template class StreamEngine<Media::Audio, Vorlix::Proc::IStreamAudio, Vorlix::Proc::ISmartMapAudio,
    Vorlix::Proc::IMappedStreamAudio>;

} // namespace Composition
