#include "FrameBuffers.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

namespace Vorlix::Proc::Av {

namespace {

// Below this, the allocator keeps freed memory at hand itself.
constexpr std::size_t smallest = std::size_t(1) << 20;
// What the store keeps unused at most, over all sizes.
constexpr std::size_t keptAtMost = std::size_t(256) << 20;

class Store;

// The unused buffers of one size.
struct Bucket
{
    Store* store;
    std::size_t size;
    std::vector<std::uint8_t*> unused;
};

class Store
{
public:
    AVBufferRef* get(std::size_t size)
    {
        Bucket* bucket = nullptr;
        std::uint8_t* data = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::unique_ptr<Bucket>& slot = m_buckets[size];
            if (!slot)
                slot.reset(new Bucket {this, size, {}});
            bucket = slot.get();
            if (!bucket->unused.empty()) {
                data = bucket->unused.back();
                bucket->unused.pop_back();
                m_kept -= size;
            }
        }
        if (!data)
            data = static_cast<std::uint8_t*>(av_malloc(size));
        if (!data)
            return nullptr;
        AVBufferRef* buffer = av_buffer_create(data, size, &Store::giveBack, bucket, 0);
        if (!buffer)
            giveBack(bucket, data);
        return buffer;
    }

private:
    static void giveBack(void* opaque, std::uint8_t* data)
    {
        auto* bucket = static_cast<Bucket*>(opaque);
        Store& store = *bucket->store;
        {
            std::lock_guard<std::mutex> lock(store.m_mutex);
            if (store.m_kept + bucket->size <= keptAtMost) {
                bucket->unused.push_back(data);
                store.m_kept += bucket->size;
                return;
            }
        }
        av_free(data);
    }

    std::mutex m_mutex;
    std::map<std::size_t, std::unique_ptr<Bucket>> m_buckets;
    std::size_t m_kept = 0;
};

// Never destroyed: frames may be freed while the process ends.
Store& store()
{
    static Store* instance = new Store;
    return *instance;
}

} // namespace

bool getBuffers(AVFrame* frame)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    // Pictures of four bytes a pixel in one plane (BGRA and its kin).
    const bool packed = desc && av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame->format)) == 1
        && !(desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM))
        && av_get_bits_per_pixel(desc) == 32;
    if (!packed || frame->width <= 0 || frame->height <= 0)
        return av_frame_get_buffer(frame, 32) >= 0;
    // The layout of av_frame_get_buffer(frame, 32): rows aligned to 32 bytes, the height padded to
    // 32 rows, and room for readers that read a little past the end.
    const std::size_t line = (static_cast<std::size_t>(frame->width) * 4 + 31) & ~std::size_t(31);
    const std::size_t size = line * ((static_cast<std::size_t>(frame->height) + 31) & ~std::size_t(31)) + 64;
    if (size < smallest)
        return av_frame_get_buffer(frame, 32) >= 0;
    frame->buf[0] = store().get(size);
    if (!frame->buf[0])
        return false;
    frame->data[0] = frame->buf[0]->data;
    frame->linesize[0] = static_cast<int>(line);
    frame->extended_data = frame->data;
    return true;
}

} // namespace Vorlix::Proc::Av
