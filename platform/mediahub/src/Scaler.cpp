#include "Scaler.h"

#include <algorithm>
#include <tuple>
#include <vector>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "ParallelRows.h"

namespace Vorlix::Proc::Av {

namespace {

struct Key
{
    int sourceWidth, sourceHeight, sourceFormat, targetWidth, targetHeight, targetFormat, flags, threads;
    bool operator==(const Key& other) const
    {
        return std::tie(sourceWidth, sourceHeight, sourceFormat, targetWidth, targetHeight, targetFormat, flags, threads)
            == std::tie(other.sourceWidth, other.sourceHeight, other.sourceFormat, other.targetWidth,
                other.targetHeight, other.targetFormat, other.flags, other.threads);
    }
};

SwsContext* create(const Key& key)
{
    SwsContext* context = sws_alloc_context();
    if (!context)
        return nullptr;
    // The options sws_getContext sets, and the threads.
    const bool ok = av_opt_set_int(context, "srcw", key.sourceWidth, 0) >= 0
        && av_opt_set_int(context, "srch", key.sourceHeight, 0) >= 0
        && av_opt_set_int(context, "src_format", key.sourceFormat, 0) >= 0
        && av_opt_set_int(context, "dstw", key.targetWidth, 0) >= 0
        && av_opt_set_int(context, "dsth", key.targetHeight, 0) >= 0
        && av_opt_set_int(context, "dst_format", key.targetFormat, 0) >= 0
        && av_opt_set_int(context, "sws_flags", key.flags, 0) >= 0
        && av_opt_set_int(context, "threads",
               key.threads > 0 ? key.threads
                               : Parallel::scalerThreads(static_cast<long long>(key.targetWidth) * key.targetHeight),
               0)
            >= 0
        && sws_init_context(context, nullptr, nullptr) >= 0;
    if (!ok) {
        sws_freeContext(context);
        return nullptr;
    }
    return context;
}

// The scalers of one thread, most recently used first.
class Cache
{
public:
    ~Cache()
    {
        for (const auto& [key, context] : m_items)
            sws_freeContext(context);
    }

    SwsContext* get(const Key& key)
    {
        auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item.first == key; });
        if (found != m_items.end()) {
            std::rotate(m_items.begin(), found, found + 1);
            return m_items.front().second;
        }
        SwsContext* context = create(key);
        if (!context)
            return nullptr;
        if (m_items.size() == capacity) {
            sws_freeContext(m_items.back().second);
            m_items.pop_back();
        }
        m_items.insert(m_items.begin(), {key, context});
        return context;
    }

private:
    static constexpr std::size_t capacity = 4;
    std::vector<std::pair<Key, SwsContext*>> m_items;
};

} // namespace

bool scale(const AVFrame& source, AVFrame& target, int flags, int threads)
{
    static thread_local Cache cache;
    SwsContext* context = cache.get(
        Key {source.width, source.height, source.format, target.width, target.height, target.format, flags, threads});
    return context && sws_scale_frame(context, &target, &source) >= 0;
}

FramePtr window(const AVFrame& frame, int x, int y, int w, int h, int bytesPerPixel)
{
    FramePtr result(av_frame_alloc());
    if (!result || av_frame_ref(result.get(), &frame) < 0)
        return nullptr;
    result->data[0]
        += static_cast<std::ptrdiff_t>(y) * frame.linesize[0] + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
    result->width = w;
    result->height = h;
    return result;
}

} // namespace Vorlix::Proc::Av
