#include "ClipEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>
#include <procbase/FilterException.h>

#include "ClipSamples.h"
#include "EffectFrames.h"
#include "Effects.h"
#include "FrameAV.h"
#include "FrameBuffers.h"
#include "ParallelRows.h"

namespace Vorlix::Proc {

namespace {

using EffectFrames::recordOf;

Matrix3x3 multiply(const Matrix3x3& a, const Matrix3x3& b)
{
    Matrix3x3 result(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                result(r, c) += a(r, k) * b(k, c);
    return result;
}

// False for a matrix that cannot be inverted.
bool invert(const Matrix3x3& m, Matrix3x3& out)
{
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
        - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    if (std::fabs(det) < 1e-12)
        return false;
    const double inv = 1.0 / det;
    out = Matrix3x3((m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv, (m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * inv,
        (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv, (m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * inv,
        (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv, (m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * inv,
        (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv, (m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * inv,
        (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv);
    return true;
}

} // namespace

namespace ClipPixels {

RefPtr<FrameAV> allocateBgra(int width, int height, int aspectX, int aspectY)
{
    Av::FramePtr frame(av_frame_alloc());
    if (!frame || width <= 0 || height <= 0)
        VORLIX_THROW(FilterException, "Cannot allocate a picture");
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = width;
    frame->height = height;
    frame->sample_aspect_ratio = AVRational {std::max(1, aspectX), std::max(1, aspectY)};
    if (!Av::getBuffers(frame.get()))
        VORLIX_THROW(FilterException, "Cannot allocate a picture");
    return FrameAV::Wrap(frame.get(), 0, 0);
}

RefPtr<FrameAV> allocateBgra(int width, int height, int aspectX, int aspectY, const Color& color)
{
    RefPtr<FrameAV> result = allocateBgra(width, height, aspectX, aspectY);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(color.blue * color.alpha / 255),
        static_cast<std::uint8_t>(color.green * color.alpha / 255),
        static_cast<std::uint8_t>(color.red * color.alpha / 255), color.alpha};
    std::uint32_t pattern;
    std::memcpy(&pattern, bytes, 4);
    std::uint8_t* pixels = result->GetPlaneData(0);
    const int stride = result->GetLineSize(0);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            if (pattern == 0) {
                std::memset(row, 0, static_cast<std::size_t>(width) * 4);
                continue;
            }
            for (int x = 0; x < width; ++x)
                std::memcpy(row + x * 4, &pattern, 4);
        }
    });
    return result;
}

void toBgra(RefPtr<IDataVideo>& frame)
{
    if (frame && frame->GetPixelFormat() != PixFmt::BGRA) {
        FrameDownloaderEffect convert;
        convert.Process(frame);
    }
}

namespace {

// Bilinear taps of a source picture at 16.16 fixed-point positions, written premultiplied by the
// opacity `alpha` / 256. Every target pixel gets a value: those whose taps all miss are transparent.
struct Sampler
{
    const std::uint8_t* in;
    std::ptrdiff_t inLine;
    int width, height;
    unsigned alpha;

    bool inside(long long ix, long long iy) const { return ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height; }

    void store(const std::uint32_t sum[4], std::uint8_t* out) const
    {
        if (alpha == 256) {
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((sum[c] + 32768) >> 16);
        } else {
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum[c]) * alpha + (1ULL << 23)) >> 24);
        }
    }

    // One pixel, any position.
    void pixel(long long sx, long long sy, std::uint8_t* out) const
    {
        const long long ix = sx >> 16;
        const long long iy = sy >> 16;
        if (ix < -1 || iy < -1 || ix >= width || iy >= height) {
            std::memset(out, 0, 4);
            return;
        }
        const unsigned wx = static_cast<unsigned>((sx >> 8) & 255);
        const unsigned wy = static_cast<unsigned>((sy >> 8) & 255);
        std::uint32_t sum[4] = {0, 0, 0, 0};
        if (inside(ix, iy)) {
            const std::uint8_t* p0 = in + iy * inLine + ix * 4;
            const std::uint8_t* p1 = wy ? p0 + inLine : p0; // a tap of no weight need not be read
            const std::uint32_t w00 = (256 - wx) * (256 - wy), w01 = wx * (256 - wy), w10 = (256 - wx) * wy,
                                w11 = wx * wy;
            for (int c = 0; c < 4; ++c)
                sum[c] = p0[c] * w00 + p0[c + 4] * w01 + p1[c] * w10 + p1[c + 4] * w11;
        } else {
            for (int dy = 0; dy < 2; ++dy) {
                const long long yy = iy + dy;
                if (yy < 0 || yy >= height)
                    continue;
                for (int dx = 0; dx < 2; ++dx) {
                    const long long xx = ix + dx;
                    if (xx < 0 || xx >= width)
                        continue;
                    const std::uint32_t weight = (dy ? wy : 256 - wy) * (dx ? wx : 256 - wx);
                    const std::uint8_t* p = in + yy * inLine + xx * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c] * weight;
                }
            }
        }
        store(sum, out);
    }

#if defined(__SSE2__)
    // Two pixels whose taps are all inside, at once. The taps are mixed across, then down:
    // (p00 * (256 - wx) + p01 * wx) * (256 - wy) + (p10 * (256 - wx) + p11 * wx) * wy is the same
    // integer as the four weights applied at once, and its first step fits 16 bits.
    void pair(long long sxA, long long syA, long long sxB, long long syB, std::uint8_t* out) const
    {
        const std::uint8_t* a0 = in + (syA >> 16) * inLine + (sxA >> 16) * 4;
        const std::uint8_t* b0 = in + (syB >> 16) * inLine + (sxB >> 16) * 4;
        const __m128i zero = _mm_setzero_si128();
        const __m128i row0 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b0)));
        // Taps of no weight need not be read: the row below is then the row itself.
        const std::uint8_t* a1 = syA & 0xFF00 ? a0 + inLine : a0;
        const std::uint8_t* b1 = syB & 0xFF00 ? b0 + inLine : b0;
        const __m128i row1 = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a1)),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b1)));
        const auto wxA = static_cast<short>((sxA >> 8) & 255);
        const auto wxB = static_cast<short>((sxB >> 8) & 255);
        const auto wyA = static_cast<short>((syA >> 8) & 255);
        const auto wyB = static_cast<short>((syB >> 8) & 255);
        // Lanes: the left tap's four channels, then the right one's.
        const __m128i across = _mm_set_epi16(wxA, wxA, wxA, wxA, static_cast<short>(256 - wxA),
            static_cast<short>(256 - wxA), static_cast<short>(256 - wxA), static_cast<short>(256 - wxA));
        const __m128i acrossB = _mm_set_epi16(wxB, wxB, wxB, wxB, static_cast<short>(256 - wxB),
            static_cast<short>(256 - wxB), static_cast<short>(256 - wxB), static_cast<short>(256 - wxB));
        auto mixAcross = [&](__m128i row) {
            const __m128i a = _mm_mullo_epi16(_mm_unpacklo_epi8(row, zero), across);
            const __m128i b = _mm_mullo_epi16(_mm_unpackhi_epi8(row, zero), acrossB);
            // Pixel A's four channels, then B's.
            return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        };
        const __m128i top = mixAcross(row0);
        const __m128i bottom = mixAcross(row1);
        const short upA = static_cast<short>(256 - wyA), upB = static_cast<short>(256 - wyB);
        const __m128i up = _mm_set_epi16(upB, upB, upB, upB, upA, upA, upA, upA);
        const __m128i down = _mm_set_epi16(wyB, wyB, wyB, wyB, wyA, wyA, wyA, wyA);
        // 16 x 16 -> 32 bit products from their low and high halves.
        const __m128i topLo = _mm_mullo_epi16(top, up), topHi = _mm_mulhi_epu16(top, up);
        const __m128i bottomLo = _mm_mullo_epi16(bottom, down), bottomHi = _mm_mulhi_epu16(bottom, down);
        const __m128i sumA = _mm_add_epi32(_mm_unpacklo_epi16(topLo, topHi), _mm_unpacklo_epi16(bottomLo, bottomHi));
        const __m128i sumB = _mm_add_epi32(_mm_unpackhi_epi16(topLo, topHi), _mm_unpackhi_epi16(bottomLo, bottomHi));
        __m128i valueA, valueB;
        if (alpha == 256) {
            const __m128i half = _mm_set1_epi32(32768);
            valueA = _mm_srli_epi32(_mm_add_epi32(sumA, half), 16);
            valueB = _mm_srli_epi32(_mm_add_epi32(sumB, half), 16);
        } else {
            valueA = scaled(sumA);
            valueB = scaled(sumB);
        }
        const __m128i words = _mm_packs_epi32(valueA, valueB);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
    }

    // (sum * alpha + 2^23) >> 24 per 32-bit lane, through 64-bit products.
    __m128i scaled(__m128i sum) const
    {
        const __m128i factor = _mm_set1_epi32(static_cast<int>(alpha));
        const __m128i round = _mm_set1_epi64x(1LL << 23);
        const __m128i even = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(sum, factor), round), 24);
        const __m128i odd = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(sum, 32), factor), round), 24);
        return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    }
#endif

    // `count` pixels from (sx, sy), stepping by (stepX, stepY).
    void row(long long sx, long long sy, long long stepX, long long stepY, int count, std::uint8_t* out) const
    {
        int x = 0;
        if (alpha == 256 && stepY == 0 && (stepX & 0xFFFF) == 0 && ((sx | sy) & 0xFF00) == 0) {
            // Whole-pixel positions (a picture shrunk by a whole factor): each pixel is its first tap.
            for (; x < count; ++x, sx += stepX, out += 4) {
                if (inside(sx >> 16, sy >> 16))
                    std::memcpy(out, in + (sy >> 16) * inLine + (sx >> 16) * 4, 4);
                else
                    pixel(sx, sy, out);
            }
            return;
        }
#if defined(__SSE2__)
        for (; x + 2 <= count; x += 2, sx += 2 * stepX, sy += 2 * stepY, out += 8) {
            const long long sxB = sx + stepX, syB = sy + stepY;
            if (inside(sx >> 16, sy >> 16) && inside(sxB >> 16, syB >> 16)) {
                pair(sx, sy, sxB, syB, out);
            } else {
                pixel(sx, sy, out);
                pixel(sxB, syB, out + 4);
            }
        }
#endif
        for (; x < count; ++x, sx += stepX, sy += stepY, out += 4)
            pixel(sx, sy, out);
    }
};

} // namespace

RefPtr<IDataVideo> resample(const IDataVideo& source, const Matrix3x3& sampling, double opacity)
{
    const Conf::FrameInfo info = source.GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    const int alpha = static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    const auto nothing = [&] {
        RefPtr<IDataVideo> empty = PlacedFrame::Create(nullptr, 0, 0, info);
        empty->SetTimeStamp(source.GetTimeStamp());
        empty->SetDuration(source.GetDuration());
        return empty;
    };
    if (alpha == 0)
        return nothing();
    const std::uint8_t* in = source.GetPlaneData(0);
    const int inLine = source.GetLineSize(0);

    // Only the target pixels the source lands on need work: bound the image of its corners.
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    const bool affine = sampling(0, 2) == 0 && sampling(1, 2) == 0 && sampling(2, 2) != 0;
    Matrix3x3 forward;
    if (affine && invert(sampling, forward)) {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (const auto& [cx, cy] : {std::pair<double, double> {0, 0}, {double(width), 0}, {0, double(height)},
                 {double(width), double(height)}}) {
            const double w = forward(2, 2);
            const double tx = (cx * forward(0, 0) + cy * forward(1, 0) + forward(2, 0)) / w;
            const double ty = (cx * forward(0, 1) + cy * forward(1, 1) + forward(2, 1)) / w;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
        x0 = static_cast<int>(std::clamp(std::floor(minX) - 1, 0.0, double(width)));
        x1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1, 0.0, double(width)));
        y0 = static_cast<int>(std::clamp(std::floor(minY) - 1, 0.0, double(height)));
        y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1, 0.0, double(height)));
    }
    if (affine) {
        // The covered rectangle alone is drawn; the rest of the canvas stays transparent.
        if (x0 >= x1 || y0 >= y1)
            return nothing();
        RefPtr<FrameAV> covered = allocateBgra(x1 - x0, y1 - y0, info.aspectX, info.aspectY);
        std::uint8_t* out = covered->GetPlaneData(0);
        const std::ptrdiff_t outLine = covered->GetLineSize(0);
        const Sampler sampler {in, inLine, width, height, static_cast<unsigned>(alpha)};
        // Source positions in 16.16 fixed point, stepped along each row.
        const double inv = 1.0 / sampling(2, 2);
        const long long stepX = std::llround(sampling(0, 0) * inv * 65536);
        const long long stepY = std::llround(sampling(0, 1) * inv * 65536);
        Parallel::forRows(y1 - y0, (x1 - x0) * 4LL, [&](int begin, int end) {
            for (int y = y0 + begin; y < y0 + end; ++y) {
                const double px = x0 + 0.5;
                const double py = y + 0.5;
                const long long sx
                    = std::llround(((px * sampling(0, 0) + py * sampling(1, 0) + sampling(2, 0)) * inv - 0.5) * 65536);
                const long long sy
                    = std::llround(((px * sampling(0, 1) + py * sampling(1, 1) + sampling(2, 1)) * inv - 0.5) * 65536);
                sampler.row(sx, sy, stepX, stepY, x1 - x0, out + (y - y0) * outLine);
            }
        });
        // A picture that covers the canvas needs no placing.
        const bool whole = x0 == 0 && y0 == 0 && x1 == width && y1 == height;
        RefPtr<IDataVideo> placed = whole ? RefPtr<IDataVideo>(covered) : PlacedFrame::Create(covered, x0, y0, info);
        placed->SetTimeStamp(source.GetTimeStamp());
        placed->SetDuration(source.GetDuration());
        return placed;
    }
    RefPtr<FrameAV> target = allocateBgra(width, height, info.aspectX, info.aspectY, Color {0, 0, 0, 0});
    target->SetTimeStamp(source.GetTimeStamp());
    target->SetDuration(source.GetDuration());
    std::uint8_t* out = target->GetPlaneData(0);
    const int outLine = target->GetLineSize(0);
    // Perspective: one division per pixel.
    Parallel::forRows(y1 - y0, (x1 - x0) * 4LL, [&](int begin, int end) {
        for (int y = y0 + begin; y < y0 + end; ++y) {
            std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * outLine;
            const double py = y + 0.5;
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5;
                const double w = px * sampling(0, 2) + py * sampling(1, 2) + sampling(2, 2);
                if (w == 0)
                    continue;
                const double sx = (px * sampling(0, 0) + py * sampling(1, 0) + sampling(2, 0)) / w - 0.5;
                const double sy = (px * sampling(0, 1) + py * sampling(1, 1) + sampling(2, 1)) / w - 0.5;
                if (sx <= -1 || sy <= -1 || sx >= width || sy >= height)
                    continue;
                const int fx = static_cast<int>(std::floor(sx * 256));
                const int fy = static_cast<int>(std::floor(sy * 256));
                const int ix = fx >> 8;
                const int iy = fy >> 8;
                const int wx = fx & 255;
                const int wy = fy & 255;
                unsigned sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy) {
                    const int yy = iy + dy;
                    if (yy < 0 || yy >= height)
                        continue;
                    const int weightY = dy ? wy : 256 - wy;
                    const std::uint8_t* line = in + static_cast<std::ptrdiff_t>(yy) * inLine;
                    for (int dx = 0; dx < 2; ++dx) {
                        const int xx = ix + dx;
                        if (xx < 0 || xx >= width)
                            continue;
                        const unsigned weight = static_cast<unsigned>(weightY * (dx ? wx : 256 - wx));
                        const std::uint8_t* pixel = line + xx * 4;
                        for (int c = 0; c < 4; ++c)
                            sum[c] += pixel[c] * weight;
                    }
                }
                for (int c = 0; c < 4; ++c) {
                    const unsigned long long value
                        = (static_cast<unsigned long long>(sum[c]) * static_cast<unsigned>(alpha) + (1ULL << 23)) >> 24;
                    row[x * 4 + c] = static_cast<std::uint8_t>(std::min<unsigned long long>(value, 255));
                }
            }
        }
    });
    return target;
}

} // namespace ClipPixels

void FrameUploaderEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsFrameUploader>(settings);
}

void TransformEffect::SetSettings(const Settings& settings)
{
    m_settings = recordOf<SettingsEffectTransform>(settings);
}

void TransformEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    Matrix3x3 matrix = m_settings.matrix;
    double opacity = m_settings.scalar;
    if (m_settings.function)
        m_settings.function(GetProgress()(frame->GetTimeStamp()), matrix, opacity);
    if (matrix == Matrix3x3() && opacity >= 1.0)
        return;
    ClipPixels::toBgra(frame);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const double w = std::max(1u, info.width);
    const double h = std::max(1u, info.height);
    // The transform works on the unit square: pixel = unit * size.
    const Matrix3x3 toUnit(1 / w, 0, 0, 0, 1 / h, 0, 0, 0, 1);
    const Matrix3x3 toPixels(w, 0, 0, 0, h, 0, 0, 0, 1);
    Matrix3x3 sampling;
    bool visible = false;
    if (m_settings.crop) {
        // A crop is the zoom that takes the kept region onto the whole frame, in the picture's
        // centred coordinates (-0.5..0.5, origin in the middle): an output pixel goes back through
        // its inverse to the point of the picture shown there.
        const Matrix3x3 toCentred(1, 0, 0, 0, 1, 0, -0.5, -0.5, 1);
        const Matrix3x3 fromCentred(1, 0, 0, 0, 1, 0, 0.5, 0.5, 1);
        Matrix3x3 inverse;
        visible = invert(matrix, inverse);
        if (visible)
            sampling = multiply(multiply(multiply(multiply(toUnit, toCentred), inverse), fromCentred), toPixels);
    } else {
        visible = invert(multiply(multiply(toUnit, matrix), toPixels), sampling);
    }
    if (!visible) {
        // A picture squeezed to nothing (or a crop that keeps nothing) leaves nothing to see.
        RefPtr<IDataVideo> empty = ClipPixels::allocateBgra(static_cast<int>(info.width), static_cast<int>(info.height),
            info.aspectX, info.aspectY, Color {0, 0, 0, 0});
        empty->SetTimeStamp(frame->GetTimeStamp());
        empty->SetDuration(frame->GetDuration());
        frame = empty;
        return;
    }
    frame = ClipPixels::resample(*frame, sampling, opacity);
}

void AlphaEnvelopeEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsEffectVideoAlphaEnvelope>(settings);
}

void AlphaEnvelopeEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    const double alpha = std::clamp(GetProgress()(frame->GetTimeStamp()), 0.0, 1.0);
    ClipPixels::toBgra(frame);
    if (alpha >= 1.0)
        return;
    // Other holders of the input never see the change: a frame that nobody else holds is scaled in
    // place, any other into a new frame whose every pixel is written below.
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const RefPtr<IDataVideo> target = Av::writableAlone(*frame)
        ? frame
        : RefPtr<IDataVideo>(ClipPixels::allocateBgra(
            static_cast<int>(info.width), static_cast<int>(info.height), info.aspectX, info.aspectY));
    // Written first: in place, reading then sees the same pixels.
    std::uint8_t* out = target->GetPlaneData(0);
    const int outLine = target->GetLineSize(0);
    const RefPtr<const IDataVideo> source = frame;
    const std::uint8_t* in = source->GetPlaneData(0);
    const int inLine = source->GetLineSize(0);
    // Premultiplied: every channel scales with the opacity.
    std::uint8_t table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(std::lround(v * alpha));
#if defined(__SSE2__)
    // The table as (v * factor + 2^15) >> 16, sixteen bytes at a time, where a factor near the
    // opacity gives every entry of it; else the table alone.
    unsigned factor = 0;
    const long long nearest = std::llround(alpha * 65536);
    for (long long m = std::max(0LL, nearest - 2); m <= std::min(65535LL, nearest + 2) && !factor; ++m) {
        bool all = true;
        for (unsigned v = 0; v < 256 && all; ++v)
            all = ((v * m + 32768) >> 16) == table[v];
        factor = all ? static_cast<unsigned>(m) : 0;
    }
#endif
    Parallel::forRows(static_cast<int>(info.height), info.width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* from = in + static_cast<std::ptrdiff_t>(y) * inLine;
            std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * outLine;
            unsigned i = 0;
#if defined(__SSE2__)
            if (factor) {
                // The high half of the product plus the rounding bit of its low half.
                const __m128i zero = _mm_setzero_si128();
                const __m128i scale = _mm_set1_epi16(static_cast<short>(factor));
                auto scaled = [&](__m128i v) {
                    return _mm_add_epi16(_mm_mulhi_epu16(v, scale), _mm_srli_epi16(_mm_mullo_epi16(v, scale), 15));
                };
                for (; i + 16 <= info.width * 4; i += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                        _mm_packus_epi16(scaled(_mm_unpacklo_epi8(v, zero)), scaled(_mm_unpackhi_epi8(v, zero))));
                }
            }
#endif
            for (; i < info.width * 4; ++i)
                to[i] = table[from[i]];
        }
    });
    target->SetTimeStamp(frame->GetTimeStamp());
    target->SetDuration(frame->GetDuration());
    frame = target;
}

void AudioVolumeEnvelopeEffect::SetSettings(const Settings& settings)
{
    recordOf<SettingsEffectAudioVolumeEnvelope>(settings);
}

void AudioVolumeEnvelopeEffect::Process(RefPtr<IDataAudio>& block)
{
    if (!block)
        return;
    const Conf::SampleInfo info = block->GetSampleInfo();
    const int rate = info.GetFrequency();
    if (rate <= 0)
        return;
    RefPtr<IDataAudio> out = block->Clone();
    const long long start = block->GetTimeStamp();
    for (unsigned i = 0; i < block->GetSampleCount(); ++i) {
        const double gain = GetProgress()(start + ClipSamples::timeOfSample(i, rate));
        for (int channel = 0; channel < info.GetChannels(); ++channel)
            ClipSamples::set(*out, channel, i, ClipSamples::get(*block, channel, i) * gain);
    }
    block = out;
}

} // namespace Vorlix::Proc
