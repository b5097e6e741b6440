#include "EffectKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "EffectFrames.h"
#include "ParallelRows.h"

// Each kernel is built for the widest vector unit the processor has (chosen when the library
// loads) and for plain x86-64; integer kernels give the same bytes on each. Not under ThreadSanitizer:
// it instruments the clones' resolvers, which the loader runs before the sanitizer is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KW_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define KW_VECTOR_CLONES
#endif
// Helpers of the kernels are built into each of them, for its vector unit (so the vectors they pass
// never cross a call).
#pragma GCC diagnostic ignored "-Wpsabi"
#define KW_INLINE inline __attribute__((always_inline))

namespace Vorlix::Proc::Kernels {

namespace {

// The scaler's BT.601 conversion: 15-bit coefficients, a 14-bit intermediate, then 8 bits.
KW_INLINE int limited(int sum, int offset)
{
    return (((sum + (offset << 15) + 256) >> 9) + 32) >> 6;
}

KW_INLINE int lumaOf(int b, int g, int r)
{
    return limited(8414 * r + 16519 * g + 3208 * b, 16);
}

KW_INLINE int blueDifferenceOf(int b, int g, int r)
{
    return limited(-4865 * r - 9528 * g + 14392 * b, 128);
}

KW_INLINE int redDifferenceOf(int b, int g, int r)
{
    return limited(14392 * r - 12061 * g - 2332 * b, 128);
}

// (value * a + 127) / 255 for value, a in 0..255, in 16 bits.
KW_INLINE int premultiplied(int value, int a)
{
    const int n = value * a + 127;
    return (n + 1 + (n >> 8)) >> 8;
}

KW_INLINE void premultiply(
    const std::uint8_t* __restrict colour, const std::uint8_t* __restrict alpha, std::uint8_t* __restrict out, int count)
{
    for (int x = 0; x < count; ++x) {
        const int a = alpha[x * 4 + 3];
        out[x * 4] = static_cast<std::uint8_t>(premultiplied(colour[x * 4], a));
        out[x * 4 + 1] = static_cast<std::uint8_t>(premultiplied(colour[x * 4 + 1], a));
        out[x * 4 + 2] = static_cast<std::uint8_t>(premultiplied(colour[x * 4 + 2], a));
        out[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
}

KW_INLINE std::uint8_t byte(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

KW_VECTOR_CLONES bool opaqueRow(const std::uint8_t* __restrict bgra, int count)
{
    unsigned all = 255;
    for (int x = 0; x < count; ++x)
        all &= bgra[x * 4 + 3];
    return all == 255;
}

void unpremultiplied(const std::uint8_t* in, std::uint8_t* out, int count)
{
    for (int x = 0; x < count; ++x, in += 4, out += 4) {
        const unsigned a = in[3];
        if (a == 255) {
            std::copy(in, in + 4, out);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (in[c] * 255u + a / 2) / a));
        out[3] = static_cast<std::uint8_t>(a);
    }
}

KW_VECTOR_CLONES void premultipliedBy(
    const std::uint8_t* __restrict colour, const std::uint8_t* __restrict alpha, std::uint8_t* __restrict out, int count)
{
    premultiply(colour, alpha, out, count);
}

KW_VECTOR_CLONES void lumaRow(const std::uint8_t* __restrict bgra, std::uint8_t* __restrict luma, int count)
{
    for (int x = 0; x < count; ++x)
        luma[x] = static_cast<std::uint8_t>(lumaOf(bgra[x * 4], bgra[x * 4 + 1], bgra[x * 4 + 2]));
}

KW_VECTOR_CLONES void greyRow(const std::uint8_t* __restrict bgra, std::uint8_t* __restrict grey, int count)
{
    for (int x = 0; x < count; ++x) {
        // The luma widened to full range on the scaler's 15-bit scale.
        const int t = 2 * ((8414 * bgra[x * 4 + 2] + 16519 * bgra[x * 4 + 1] + 3208 * bgra[x * 4] + (16 << 15) + 256) >> 9);
        const int full = (std::min(t, 30189) * 19077 - 39057361) >> 14;
        grey[x] = byte((full + 64) >> 7);
    }
}

KW_VECTOR_CLONES void sharpenRow(const std::uint8_t* const rows[5], const std::uint8_t* __restrict bgra, int amount,
    std::uint16_t* __restrict sums, std::uint8_t* __restrict out, int count)
{
    const std::uint8_t* __restrict r0 = rows[0];
    const std::uint8_t* __restrict r1 = rows[1];
    const std::uint8_t* __restrict r2 = rows[2];
    const std::uint8_t* __restrict r3 = rows[3];
    const std::uint8_t* __restrict r4 = rows[4];
    for (int x = 0; x < count; ++x)
        sums[x + 2] = static_cast<std::uint16_t>(r0[x] + 4 * r1[x] + 6 * r2[x] + 4 * r3[x] + r4[x]);
    sums[0] = sums[1] = sums[2];
    sums[count + 2] = sums[count + 3] = sums[count + 1];
    for (int x = 0; x < count; ++x) {
        const int blurred = (sums[x] + 4 * sums[x + 1] + 6 * sums[x + 2] + 4 * sums[x + 3] + sums[x + 4] + 128) >> 8;
        const int luma = r2[x];
        const int sharp = std::clamp(luma + (((luma - blurred) * amount) >> 16), 0, 255);
        const int b = bgra[x * 4], g = bgra[x * 4 + 1], r = bgra[x * 4 + 2];
        const int u = blueDifferenceOf(b, g, r) - 128;
        const int v = redDifferenceOf(b, g, r) - 128;
        // Back through the scaler's YUV to RGB (13-bit coefficients).
        const int y = (sharp - 16) * 9539 + 4096;
        out[x * 4] = byte((y + u * 16525) >> 13);
        out[x * 4 + 1] = byte((y - v * 6660 - u * 3209) >> 13);
        out[x * 4 + 2] = byte((y + v * 13075) >> 13);
        out[x * 4 + 3] = 255;
    }
}

namespace {

// The shift of one component by the noise: rounded towards zero, as the integers always have (exact
// in double).
KW_INLINE int noiseShift(int bits, int k, int a)
{
    const int triangle = (bits & 0xFF) + (bits >> 8) - 255;
    return static_cast<int>(static_cast<double>(triangle * k * a) / (255.0 * 256.0));
}

// The noise of up to 256 pixels (a grey one) or 64 (coloured), from sixteen bits a pixel (grey) or
// a component, four of them a hash.
KW_VECTOR_CLONES void noiseChunk(const std::uint8_t* in, std::uint8_t* out, int count, std::uint64_t rowSeed,
    std::uint64_t first, int k, bool grey)
{
    std::uint64_t hashes[64];
    const int words = grey ? (count + 3) / 4 : count;
    for (int j = 0; j < words; ++j)
        hashes[j] = EffectFrames::mix(rowSeed + first + static_cast<std::uint64_t>(grey ? 4 * j : j));
    std::uint16_t bits[256];
    std::memcpy(bits, hashes, sizeof(std::uint64_t) * words);
    const auto noisy = [&](int i, int word, int a) __attribute__((always_inline)) {
        return static_cast<std::uint8_t>(std::clamp(in[i] + noiseShift(bits[word], k, a), 0, a));
    };
    if (grey) {
        for (int x = 0; x < count; ++x) {
            const int a = in[x * 4 + 3];
            out[x * 4] = noisy(x * 4, x, a);
            out[x * 4 + 1] = noisy(x * 4 + 1, x, a);
            out[x * 4 + 2] = noisy(x * 4 + 2, x, a);
            out[x * 4 + 3] = static_cast<std::uint8_t>(a);
        }
        return;
    }
    for (int x = 0; x < count; ++x) {
        const int a = in[x * 4 + 3];
        out[x * 4] = noisy(x * 4, x * 4, a);
        out[x * 4 + 1] = noisy(x * 4 + 1, x * 4 + 1, a);
        out[x * 4 + 2] = noisy(x * 4 + 2, x * 4 + 2, a);
        out[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
}

// Rows filtered along at once, each step of each an independent value: enough to keep the vector
// unit busy while one step waits for the one before.
constexpr int kRows = 8;

// The filtered rows are kept between the passes in 16 bits, in 1/256 of a level of the finished
// picture (where the pass down the columns averages the rounding away; what remains is far below a
// level): a quarter of the memory of floats, which stays in the cache.
// Pixel x of four rows, side by side.
using Four = float __attribute__((vector_size(64)));
using FourInt = std::int32_t __attribute__((vector_size(64)));
using FourShorts = std::uint16_t __attribute__((vector_size(32)));
using FourBytes = std::uint8_t __attribute__((vector_size(16)));

KW_INLINE Four four(float v)
{
    return Four {v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v};
}

// Pixel x of four rows stored in their rows, in 16 bits (in `scale` units) or as they are.
KW_INLINE void store(Four value, Four scale, std::uint16_t* const out[4], int x)
{
    const Four q = value * scale + four(0.5f);
    const Four clipped = q < four(0.0f) ? four(0.0f) : (q > four(65535.0f) ? four(65535.0f) : q);
    const FourShorts whole = __builtin_convertvector(__builtin_convertvector(clipped, FourInt), FourShorts);
    for (int r = 0; r < 4; ++r)
        std::memcpy(out[r] + x * 4, reinterpret_cast<const std::uint16_t*>(&whole) + r * 4, 8);
}

KW_INLINE void store(Four value, Four, float* const out[4], int x)
{
    for (int r = 0; r < 4; ++r)
        std::memcpy(out[r] + x * 4, reinterpret_cast<const float*>(&value) + r * 4, 16);
}

// The filter along `kRows` rows of `count` BGRA pixels: the edge scaled, forward, the other edge
// scaled, back, each step adding nu times its neighbour as the library's filter does; the result
// stored in `out`. `work` (count * kRows * 4 floats) holds the rows side by side, pixel by pixel.
template <class Stored>
KW_INLINE void acrossRowsOf(const std::uint8_t* const source[kRows], int count, float nu, float boundary, float scale,
    float* __restrict work, Stored* const out[kRows])
{
    constexpr int step = kRows * 4;
    using Words = std::uint32_t __attribute__((vector_size(16)));
    const auto word = [&](int r, int x) __attribute__((always_inline)) {
        std::uint32_t w;
        std::memcpy(&w, source[r] + x * 4, 4);
        return w;
    };
    // Pixel x of rows 4 * half .. 4 * half + 3 as floats.
    const auto floats = [&](int x, int half) __attribute__((always_inline)) {
        const int r = half * 4;
        const Words w = {word(r, x), word(r + 1, x), word(r + 2, x), word(r + 3, x)};
        FourBytes b;
        std::memcpy(&b, &w, sizeof b);
        return __builtin_convertvector(__builtin_convertvector(b, FourInt), Four);
    };
    const Four n = four(nu);
    const Four edge = four(boundary);
    Four low = floats(0, 0) * edge;
    Four high = floats(0, 1) * edge;
    std::memcpy(work, &low, sizeof low);
    std::memcpy(work + 16, &high, sizeof high);
    for (int x = 1; x < count; ++x) {
        low = floats(x, 0) + n * low;
        high = floats(x, 1) + n * high;
        std::memcpy(work + x * step, &low, sizeof low);
        std::memcpy(work + x * step + 16, &high, sizeof high);
    }
    const Four s = four(scale);
    low = low * edge;
    high = high * edge;
    store(low, s, out, count - 1);
    store(high, s, out + 4, count - 1);
    for (int x = count - 2; x >= 0; --x) {
        Four w;
        std::memcpy(&w, work + x * step, sizeof w);
        low = w + n * low;
        std::memcpy(&w, work + x * step + 16, sizeof w);
        high = w + n * high;
        store(low, s, out, x);
        store(high, s, out + 4, x);
    }
}

KW_VECTOR_CLONES void acrossRows(const std::uint8_t* const source[kRows], int count, float nu, float boundary,
    float scale, float* work, std::uint16_t* const out[kRows])
{
    acrossRowsOf(source, count, nu, boundary, scale, work, out);
}

KW_VECTOR_CLONES void acrossRows(const std::uint8_t* const source[kRows], int count, float nu, float boundary,
    float scale, float* work, float* const out[kRows])
{
    acrossRowsOf(source, count, nu, boundary, scale, work, out);
}

// A column strip (`width` values a row, the picture's rows `stride` apart, in `unit`s) filtered
// forward.
template <int Width, class Stored>
KW_INLINE void forwardFromOf(const Stored* __restrict rows, std::ptrdiff_t stride, float unit, int steps, int width,
    float* __restrict strip, float nu, float boundary)
{
    const int w = Width > 0 ? Width : width;
    for (int k = 0; k < w; ++k)
        strip[k] = rows[k] * unit * boundary;
    for (int i = 1; i < steps; ++i) {
        const Stored* __restrict row = rows + i * stride;
        // The rows are far apart: the processor does not see the next ones coming.
        if (i + 16 < steps)
            for (int k = 0; k < w; k += 64 / static_cast<int>(sizeof(Stored)))
                __builtin_prefetch(row + 16 * stride + k);
        float* __restrict here = strip + static_cast<std::ptrdiff_t>(i) * w;
        const float* __restrict above = here - w;
        for (int k = 0; k < w; ++k)
            here[k] = row[k] * unit + nu * above[k];
    }
}

KW_VECTOR_CLONES void forwardFrom(const std::uint16_t* __restrict rows, std::ptrdiff_t stride, float unit, int steps,
    int width, float* __restrict strip, float nu, float boundary)
{
    if (width == 64)
        forwardFromOf<64>(rows, stride, unit, steps, width, strip, nu, boundary);
    else
        forwardFromOf<0>(rows, stride, unit, steps, width, strip, nu, boundary);
}

KW_VECTOR_CLONES void forwardFrom(const float* __restrict rows, std::ptrdiff_t stride, float unit, int steps,
    int width, float* __restrict strip, float nu, float boundary)
{
    if (width == 64)
        forwardFromOf<64>(rows, stride, unit, steps, width, strip, nu, boundary);
    else
        forwardFromOf<0>(rows, stride, unit, steps, width, strip, nu, boundary);
}

// Scaled, clipped to 0..255 and rounded to the nearest, ties to even (as lrintf does).
KW_INLINE int roundedByte(float value, float scale)
{
    constexpr float whole = 12582912.0f; // 1.5 * 2^23: adding it leaves a whole number
    const float v = std::min(std::max(value * scale, 0.0f), 255.0f);
    return static_cast<int>((v + whole) - whole);
}

// Pixels in a column strip: the strip of all rows stays in the cache while it goes down and back up.
constexpr int kStrip = 16;

// A finished row of `count` pixels as bytes: all four blurred components (`kept` false), or the
// colour premultiplied by the alpha of `alpha`, which it takes (opaque where `alpha` is null).
KW_INLINE void emitRow(const float* __restrict values, float scale, bool kept, const std::uint8_t* __restrict alpha,
    std::uint8_t* __restrict target, int count)
{
    if (kept && !alpha) {
        for (int i = 0; i < count * 4; ++i)
            target[i] = static_cast<std::uint8_t>(roundedByte(values[i], scale) | (i % 4 == 3 ? 255 : 0));
        return;
    }
    if (!kept) {
        for (int i = 0; i < count * 4; ++i)
            target[i] = static_cast<std::uint8_t>(roundedByte(values[i], scale));
        return;
    }
    std::uint8_t colour[kStrip * 4];
    for (int i = 0; i < count * 4; ++i)
        colour[i] = static_cast<std::uint8_t>(roundedByte(values[i], scale));
    premultiply(colour, alpha, target, count);
}

// The strip of `count` pixels (kStrip but in the last strip) filtered back up, each row written
// out as bytes once it is final. With `keep`, keep[y] is the row whose alpha row y keeps (null for
// an opaque row); without, all four components are blurred.
template <int Count>
KW_INLINE void backToBytesOf(float* __restrict strip, int steps, int count, float nu, float boundary, float scale,
    const std::uint8_t* const* keep, std::uint8_t* out, std::ptrdiff_t outStride)
{
    const int n = Count > 0 ? Count : count;
    const int width = n * 4;
    const auto emit = [&](int y) __attribute__((always_inline)) {
        emitRow(strip + static_cast<std::ptrdiff_t>(y) * width, scale, keep != nullptr, keep ? keep[y] : nullptr,
            out + y * outStride, n);
    };
    float* __restrict last = strip + static_cast<std::ptrdiff_t>(steps - 1) * width;
    for (int k = 0; k < width; ++k)
        last[k] *= boundary;
    for (int i = steps - 1; i > 0; --i) {
        float* __restrict above = strip + static_cast<std::ptrdiff_t>(i - 1) * width;
        const float* __restrict below = above + width;
        for (int k = 0; k < width; ++k)
            above[k] += nu * below[k];
        emit(i);
    }
    emit(0);
}

KW_VECTOR_CLONES void backToBytes(float* __restrict strip, int steps, int count, float nu, float boundary,
    float scale, const std::uint8_t* const* keep, std::uint8_t* out, std::ptrdiff_t outStride)
{
    if (count == kStrip)
        backToBytesOf<kStrip>(strip, steps, count, nu, boundary, scale, keep, out, outStride);
    else
        backToBytesOf<0>(strip, steps, count, nu, boundary, scale, keep, out, outStride);
}

} // namespace

void noiseRow(const std::uint8_t* in, std::uint8_t* out, int count, std::uint64_t rowSeed, int k, bool grey)
{
    const int chunk = grey ? 256 : 64;
    for (int x = 0; x < count; x += chunk)
        noiseChunk(in + x * 4, out + x * 4, std::min(chunk, count - x), rowSeed, static_cast<std::uint64_t>(x), k, grey);
}

KW_VECTOR_CLONES void fringedRow(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, int count, int shift)
{
    const int s = std::min(shift, count);
    for (int x = 0; x < count; ++x) {
        out[x * 4 + 1] = in[x * 4 + 1];
        out[x * 4 + 3] = in[x * 4 + 3];
    }
    for (int x = 0; x < count - s; ++x)
        out[x * 4] = in[(x + s) * 4];
    for (int x = count - s; x < count; ++x)
        out[x * 4] = in[(count - 1) * 4];
    for (int x = 0; x < s; ++x)
        out[x * 4 + 2] = in[2];
    for (int x = s; x < count; ++x)
        out[x * 4 + 2] = in[(x - s) * 4 + 2];
}

KW_VECTOR_CLONES void embossedRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict row,
    const std::uint8_t* __restrict below, int relief, std::uint8_t* __restrict out, int count)
{
    const auto pixel = [&](int x) {
        const int left = x > 0 ? x - 1 : std::min(1, count - 1);
        const int right = std::min(x + 1, count - 1);
        for (int c = 0; c < 3; ++c) {
            const int sum = 16 * row[x * 4 + c]
                + relief
                    * (-2 * above[left * 4 + c] - above[x * 4 + c] - row[left * 4 + c] + row[right * 4 + c]
                        + below[x * 4 + c] + 2 * below[right * 4 + c]);
            out[x * 4 + c] = byte((sum + 8) >> 4);
        }
        out[x * 4 + 3] = row[x * 4 + 3];
    };
    if (count < 3) {
        for (int x = 0; x < count; ++x)
            pixel(x);
        return;
    }
    pixel(0);
    const auto component = [&](int i) __attribute__((always_inline)) {
        const int sum = 16 * row[i]
            + relief * (-2 * above[i - 4] - above[i] - row[i - 4] + row[i + 4] + below[i] + 2 * below[i + 4]);
        return byte((sum + 8) >> 4);
    };
    for (int x = 1; x < count - 1; ++x) {
        out[x * 4] = component(x * 4);
        out[x * 4 + 1] = component(x * 4 + 1);
        out[x * 4 + 2] = component(x * 4 + 2);
        out[x * 4 + 3] = row[x * 4 + 3];
    }
    pixel(count - 1);
}

namespace {

// 255 less twice the length of the Sobel gradient, in the library filter's float arithmetic (every
// sum exact, the root rounded once, then cut to a whole level).
KW_INLINE int pencil(int a0, int a1, int a2, int b0, int b2, int c0, int c1, int c2)
{
    const auto across = static_cast<float>(-a0 - 2 * a1 - a2 + c0 + 2 * c1 + c2);
    const auto down = static_cast<float>(-a0 + a2 - 2 * b0 + 2 * b2 - c0 + c2);
    const int length = static_cast<int>(std::sqrt(across * across + down * down) * 2.0f);
    return 255 - std::min(length, 255);
}

} // namespace

KW_VECTOR_CLONES void pencilRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict row,
    const std::uint8_t* __restrict below, const std::uint8_t* __restrict alpha, std::uint8_t* __restrict out,
    int count)
{
    const auto put = [&](int x, int v) __attribute__((always_inline)) {
        const int a = alpha[x * 4 + 3];
        const auto p = static_cast<std::uint8_t>(premultiplied(v, a));
        out[x * 4] = p;
        out[x * 4 + 1] = p;
        out[x * 4 + 2] = p;
        out[x * 4 + 3] = static_cast<std::uint8_t>(a);
    };
    const auto edge = [&](int x) {
        const int left = mirrored(x - 1, count);
        const int right = mirrored(x + 1, count);
        put(x, pencil(above[left], above[x], above[right], row[left], row[right], below[left], below[x], below[right]));
    };
    if (count < 3) {
        for (int x = 0; x < count; ++x)
            edge(x);
        return;
    }
    edge(0);
    for (int x = 1; x < count - 1; ++x)
        put(x, pencil(above[x - 1], above[x], above[x + 1], row[x - 1], row[x + 1], below[x - 1], below[x], below[x + 1]));
    edge(count - 1);
}

namespace {

// std::floor as a whole number, in a form the vectoriser takes.
KW_INLINE long long floorOf(double value)
{
    const auto whole = static_cast<long long>(value);
    return whole - (value < static_cast<double>(whole) ? 1 : 0);
}

} // namespace

KW_VECTOR_CLONES void roughRow(std::uint8_t* pixels, int count, int y, const Strokes& strokes)
{
    const double cosA = strokes.cosAlong, sinA = strokes.sinAlong, cosC = strokes.cosAcross, sinC = strokes.sinAcross;
    const double weight = (strokes.sketch ? 0.7 : 0.3) * strokes.rough;
    const double yAlong = y * sinA, yAcross = y * cosC;
    const std::uint64_t salt = strokes.salt;
    const bool sketch = strokes.sketch;
    // In runs: the cells first (doubles), their strengths where the cell changes (neighbours mostly
    // share one), then the pixels (bytes), each loop of one width for the vectoriser.
    constexpr int run = 256;
    long long us[run];
    long long vs[run];
    std::int32_t factors[run];
    long long lastU = 0, lastV = 0;
    int factor = -1;
    for (int start = 0; start < count; start += run) {
        const int n = std::min(run, count - start);
        for (int i = 0; i < n; ++i) {
            const double x = start + i;
            us[i] = floorOf(x * cosA + yAlong);
            vs[i] = floorOf(yAcross - x * sinC);
        }
        for (int i = 0; i < n; ++i) {
            if (factor < 0 || us[i] != lastU || vs[i] != lastV) {
                const std::uint64_t h = EffectFrames::mix((static_cast<std::uint64_t>(us[i]) * 0x9E3779B97F4A7C15ULL)
                    ^ static_cast<std::uint64_t>(vs[i]) ^ salt);
                const double value = static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
                // Sketch lines fade towards the paper; flat colours get lighter or darker.
                factor = sketch ? static_cast<int>(256.0 * (1.0 - weight * value))
                                : static_cast<int>(256.0 * (1.0 + weight * (value - 0.5)));
                lastU = us[i];
                lastV = vs[i];
            }
            factors[i] = factor;
        }
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(start) * 4;
        for (int i = 0; i < n; ++i, p += 4) {
            const int alpha = p[3];
            const int f = factors[i];
            for (int c = 0; c < 3; ++c) {
                const int made = sketch ? alpha - ((alpha - p[c]) * f >> 8) : p[c] * f >> 8;
                p[c] = static_cast<std::uint8_t>(std::clamp(made, 0, alpha));
            }
        }
    }
}

Enlargement::Enlargement(int width, int height, int outWidth, int outHeight)
    : m_width(width)
    , m_height(height)
    , m_outWidth(outWidth)
    , m_outHeight(outHeight)
{
    // Pixel centres aligned, the edge pixels repeated beyond them; weights in 1/1024.
    const auto taps = [](int from, int to, std::vector<int>& index, std::vector<int>& weight) {
        index.resize(static_cast<std::size_t>(to));
        weight.resize(static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            const double at = std::clamp((i + 0.5) * from / to - 0.5, 0.0, static_cast<double>(from - 1));
            const int first = std::min(static_cast<int>(at), std::max(0, from - 2));
            index[static_cast<std::size_t>(i)] = first;
            weight[static_cast<std::size_t>(i)] = static_cast<int>(std::lround((at - first) * 1024));
        }
    };
    taps(width, outWidth, m_column, m_columnWeight);
    taps(height, outHeight, m_row, m_rowWeight);
}

KW_VECTOR_CLONES void Enlargement::across(const std::uint8_t* pixels, int stride)
{
    m_across.resize(static_cast<std::size_t>(m_height) * m_outWidth * 4);
    const int second = m_width > 1 ? 4 : 0;
    Parallel::forRows(m_height, m_outWidth * 16LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            std::int32_t* out = m_across.data() + static_cast<std::size_t>(y) * m_outWidth * 4;
            for (int x = 0; x < m_outWidth; ++x) {
                const std::uint8_t* p = in + m_column[static_cast<std::size_t>(x)] * 4;
                const int w = m_columnWeight[static_cast<std::size_t>(x)];
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = p[c] * (1024 - w) + p[second + c] * w;
            }
        }
    });
}

KW_VECTOR_CLONES void Enlargement::row(int y, std::uint8_t* out, int begin, int end) const
{
    const std::size_t values = static_cast<std::size_t>(m_outWidth) * 4;
    const int first = m_row[static_cast<std::size_t>(y)];
    const std::int32_t* __restrict a = m_across.data() + static_cast<std::size_t>(first) * values;
    const std::int32_t* __restrict b = m_across.data() + static_cast<std::size_t>(std::min(first + 1, m_height - 1)) * values;
    const int w = m_rowWeight[static_cast<std::size_t>(y)];
    std::uint8_t* __restrict target = out;
    for (std::size_t i = static_cast<std::size_t>(begin) * 4; i < static_cast<std::size_t>(end) * 4; ++i)
        target[i] = static_cast<std::uint8_t>((a[i] * (1024 - w) + b[i] * w + (1 << 19)) >> 20);
}

KW_VECTOR_CLONES void overlaidRow(const std::uint8_t* __restrict picture, std::uint8_t* __restrict main, int count)
{
    // The library's blend of straight colour over a picture with alpha: the overlay's alpha made
    // straight against the main one's, each mix divided by 255 the quick way.
    const auto div255 = [](int v) __attribute__((always_inline)) { return ((v + 128) * 257) >> 16; };
    for (int x = 0; x < count; ++x) {
        const std::uint8_t* s = picture + x * 4;
        std::uint8_t* d = main + x * 4;
        int alpha = s[3];
        if (alpha != 0 && alpha != 255) {
            const int below = d[3];
            const int sum = alpha + below;
            alpha = ((alpha << 16) - (alpha << 9) + alpha) / ((sum << 8) - sum - below * alpha);
        }
        const int mainAlpha = d[3];
        int out[4];
        for (int c = 0; c < 3; ++c)
            out[c] = alpha == 255 ? s[c] : alpha == 0 ? d[c] : div255(d[c] * (255 - alpha) + s[c] * alpha);
        out[3] = alpha == 255 ? s[3] : alpha == 0 ? mainAlpha : mainAlpha + div255((255 - mainAlpha) * s[3]);
        for (int c = 0; c < 4; ++c)
            d[c] = static_cast<std::uint8_t>(out[c]);
    }
}

int mirrored(int index, int count)
{
    index = std::abs(index);
    return index >= count ? std::max(0, 2 * count - 1 - index) : index;
}

namespace {

template <bool Tone, bool Matrix, bool Opaque>
KW_INLINE void correct(const std::uint8_t* __restrict in, std::uint8_t* __restrict out, int count,
    const std::int32_t* toneTable, const double* matrix)
{
    // Local copies: nothing the loop writes can alias them.
    std::int32_t tone[256];
    if (Tone)
        std::copy(toneTable, toneTable + 256, tone);
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (Matrix)
        std::copy(matrix, matrix + 9, m);
    for (int x = 0; x < count; ++x) {
        // Opaque rows skip the division and the premultiplying: both leave them as they are.
        const int a = Opaque ? 255 : in[x * 4 + 3];
        const float divisor = static_cast<float>(std::max(a, 1));
        // Straight colour: (c * 255 + a / 2) / a, its floor exact in float. Where a is 0 the colour
        // does not matter: premultiplied by 0 it is black.
        const auto straight = [&](int c) __attribute__((always_inline)) {
            int v = in[x * 4 + c];
            if (!Opaque) {
                const float n = static_cast<float>(v * 255 + a / 2);
                v = std::min(255, static_cast<int>(n / divisor));
            }
            return Tone ? tone[v] : v;
        };
        const int r = straight(2), g = straight(1), b = straight(0);
        int red = r, green = g, blue = b;
        if (Matrix) {
            // Each product rounded to the nearest, ties to even (as lrint does).
            const auto term = [](double product) __attribute__((always_inline)) {
                constexpr double whole = 6755399441055744.0; // 1.5 * 2^52: adding it leaves a whole number
                return static_cast<int>((product + whole) - whole);
            };
            red = std::clamp(term(r * m[0]) + term(g * m[1]) + term(b * m[2]), 0, 255);
            green = std::clamp(term(r * m[3]) + term(g * m[4]) + term(b * m[5]), 0, 255);
            blue = std::clamp(term(r * m[6]) + term(g * m[7]) + term(b * m[8]), 0, 255);
        }
        out[x * 4] = static_cast<std::uint8_t>(Opaque ? blue : premultiplied(blue, a));
        out[x * 4 + 1] = static_cast<std::uint8_t>(Opaque ? green : premultiplied(green, a));
        out[x * 4 + 2] = static_cast<std::uint8_t>(Opaque ? red : premultiplied(red, a));
        out[x * 4 + 3] = static_cast<std::uint8_t>(a);
    }
}

} // namespace

namespace {

template <bool Opaque>
KW_INLINE void correctWith(
    const std::uint8_t* in, std::uint8_t* out, int count, const std::int32_t* tone, const double* matrix)
{
    if (tone && matrix)
        correct<true, true, Opaque>(in, out, count, tone, matrix);
    else if (tone)
        correct<true, false, Opaque>(in, out, count, tone, matrix);
    else if (matrix)
        correct<false, true, Opaque>(in, out, count, tone, matrix);
    else
        correct<false, false, Opaque>(in, out, count, tone, matrix);
}

} // namespace

KW_VECTOR_CLONES void correctedRow(
    const std::uint8_t* in, std::uint8_t* out, int count, const std::int32_t* tone, const double* matrix)
{
    if (opaqueRow(in, count))
        correctWith<true>(in, out, count, tone, matrix);
    else
        correctWith<false>(in, out, count, tone, matrix);
}

RecursiveBlur::Pass RecursiveBlur::pass(float sigma)
{
    // The filter's own parameters: a float sigma, worked out in double, kept as floats.
    Pass p;
    const double lambda = (sigma * sigma) / 2.0;
    const double nu = (1.0 + 2.0 * lambda - std::sqrt(1.0 + 4.0 * lambda)) / (2.0 * lambda);
    p.scale = static_cast<float>(nu / lambda);
    p.boundary = static_cast<float>(1.0 / (1.0 - nu));
    p.nu = static_cast<float>(nu);
    if (!std::isnormal(p.scale))
        p.scale = 1.0f;
    if (!std::isnormal(p.boundary))
        p.boundary = 1.0f;
    if (!std::isnormal(p.nu))
        p.nu = 0.0f;
    return p;
}

RecursiveBlur::RecursiveBlur(float sigma, float sigmaDown)
    : m_across(pass(sigma))
    , m_down(pass(sigmaDown))
    , m_scale(m_across.scale * m_down.scale)
{
}

void RecursiveBlur::run(int width, int height, const Rows& rows, const Kept& keep, std::uint8_t* out, int outStride,
    Workspace& workspace) const
{
    if (width <= 0 || height <= 0)
        return;
    // A blur that hardly reaches down the columns does not average the rounding of 16 bits away.
    if (m_down.nu < 0.05f)
        runWith(width, height, rows, keep, out, outStride, workspace.exact);
    else
        runWith(width, height, rows, keep, out, outStride, workspace.packed);
}

template <class Stored>
void RecursiveBlur::runWith(int width, int height, const Rows& rows, const Kept& keep, std::uint8_t* out,
    int outStride, std::vector<Stored>& store) const
{
    const std::ptrdiff_t rowValues = static_cast<std::ptrdiff_t>(width) * 4;
    store.resize(static_cast<std::size_t>(rowValues) * height);
    Stored* across = store.data();
    // In 16 bits the filtered rows are kept in 1/256 of a level of the finished picture.
    const bool packed = sizeof(Stored) == 2;
    const float pack = packed ? m_across.scale * 256.0f : 1.0f;
    const float unpack = 1.0f / pack;
    // The rows whose alpha the result keeps, null where that is opaque.
    std::vector<const std::uint8_t*> kept(keep ? static_cast<std::size_t>(height) : 0);
    // Along the rows, kRows at a time; a last group short of rows repeats its last row into a spare.
    const int groups = (height + kRows - 1) / kRows;
    Parallel::forRows(groups, width * 16LL * kRows, [&](int begin, int end) {
        const std::size_t pixels = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> scratch(pixels * kRows);
        std::vector<float> work(pixels * kRows);
        std::vector<Stored> spare(static_cast<std::size_t>(rowValues));
        const std::uint8_t* source[kRows];
        Stored* target[kRows];
        for (int g = begin; g < end; ++g) {
            for (int r = 0; r < kRows; ++r) {
                const int y = std::min(g * kRows + r, height - 1);
                const bool real = g * kRows + r < height;
                source[r] = rows(y, scratch.data() + pixels * r);
                target[r] = real ? across + rowValues * y : spare.data();
                if (keep && real) {
                    const std::uint8_t* row = keep(y);
                    kept[static_cast<std::size_t>(y)] = opaqueRow(row, width) ? nullptr : row;
                }
            }
            acrossRows(source, width, m_across.nu, m_across.boundary, pack, work.data(), target);
        }
    });
    // Down the columns, a strip of them at a time, kept in the cache while it goes down and back up.
    const int strips = (width + kStrip - 1) / kStrip;
    Parallel::forRows(strips, static_cast<long long>(height) * kStrip * 16, [&](int begin, int end) {
        std::vector<float> strip(static_cast<std::size_t>(height) * kStrip * 4);
        std::vector<const std::uint8_t*> keptHere(kept.size());
        for (int s = begin; s < end; ++s) {
            const int x0 = s * kStrip;
            const int count = std::min(kStrip, width - x0);
            forwardFrom(across + x0 * 4, rowValues, unpack, height, count * 4, strip.data(), m_down.nu, m_down.boundary);
            for (std::size_t y = 0; y < kept.size(); ++y)
                keptHere[y] = kept[y] ? kept[y] + x0 * 4 : nullptr;
            backToBytes(strip.data(), height, count, m_down.nu, m_down.boundary, m_scale,
                keep ? keptHere.data() : nullptr, out + x0 * 4, outStride);
        }
    });
}

} // namespace Vorlix::Proc::Kernels
