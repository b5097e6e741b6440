#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "CataloguePlainEffects.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::PlainEffects {

namespace {

// Sums kept per pixel: blue, green, red, alpha, luma and luma squared.
constexpr int kSums = 6;

// An oil painting by the four-squares filter: every pixel takes the mean colour of the one of the
// four squares of side radius + 1 that meet at it whose brightness varies least, so that edges
// stay while flat areas smooth out. The squares' sums come from running sums along rows and then
// columns, so the work per pixel does not grow with the radius.
class OilPaintEffect final : public PlainEffectOf<SettingsEffectOilPaint>
{
    // In pixels of this frame; the sums must fit 32 bits.
    int radius(int width) const
    {
        const int stored = EffectFrames::safe(m_settings.radius, 0, 64);
        return std::min(192, static_cast<int>(std::lround(stored * width / 1280.0)));
    }
    bool changes() const override { return m_settings.radius > 0; }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        const int r = radius(in.width);
        if (r == 0) {
            for (int y = 0; y < out.height; ++y)
                std::copy(in.at(0, y), in.at(0, y) + static_cast<std::size_t>(in.width) * 4, out.at(0, y));
            return;
        }
        Parallel::forRows(out.height, out.width * 4LL * 8, [&](int begin, int end) { band(in, out, r, begin, end); });
    }

    static void band(const Picture& in, const Canvas& out, int r, int begin, int end)
    {
        const int width = in.width;
        const int height = in.height;
        // Square corners X run over [-r, width - 1] and Y over [begin - r, end - 1].
        const std::size_t span = static_cast<std::size_t>(width + r);
        const int firstRow = std::max(0, begin - r);
        const int lastRow = std::min(height - 1, end - 1 + r);
        thread_local std::vector<std::uint32_t> rows;
        thread_local std::vector<std::uint32_t> squares;
        rows.resize(span * kSums * static_cast<std::size_t>(lastRow - firstRow + 1));
        squares.resize(span * kSums * static_cast<std::size_t>(end - begin + r));

        // Sums of r + 1 pixels along each row, the edge pixels repeated beyond the picture.
        for (int j = firstRow; j <= lastRow; ++j) {
            std::uint32_t* to = &rows[span * kSums * static_cast<std::size_t>(j - firstRow)];
            const std::uint8_t* row = in.at(0, j);
            const auto values = [&](int i, std::uint32_t v[kSums]) {
                const std::uint8_t* p = row + std::clamp(i, 0, width - 1) * 4;
                const std::uint32_t luma = (29u * p[0] + 150u * p[1] + 77u * p[2] + 128) >> 8;
                v[0] = p[0];
                v[1] = p[1];
                v[2] = p[2];
                v[3] = p[3];
                v[4] = luma;
                v[5] = luma * luma;
            };
            std::uint32_t sum[kSums];
            std::uint32_t v[kSums];
            values(0, v);
            for (int q = 0; q < kSums; ++q)
                sum[q] = v[q] * static_cast<std::uint32_t>(r + 1);
            for (int x = -r;; ++x) {
                std::copy(sum, sum + kSums, to + static_cast<std::size_t>(x + r) * kSums);
                if (x + 1 > width - 1)
                    break;
                std::uint32_t gone[kSums];
                values(x, gone);
                values(x + 1 + r, v);
                for (int q = 0; q < kSums; ++q)
                    sum[q] += v[q] - gone[q];
            }
        }
        // Sums of r + 1 of those down each column.
        const auto rowSums = [&](int j) {
            return &rows[span * kSums * static_cast<std::size_t>(std::clamp(j, 0, height - 1) - firstRow)];
        };
        std::vector<std::uint32_t> column(span * kSums, 0);
        for (int j = begin - r; j <= begin; ++j) {
            const std::uint32_t* from = rowSums(j);
            for (std::size_t i = 0; i < span * kSums; ++i)
                column[i] += from[i];
        }
        for (int y = begin - r;; ++y) {
            std::copy(column.begin(), column.end(), &squares[span * kSums * static_cast<std::size_t>(y - (begin - r))]);
            if (y + 1 > end - 1)
                break;
            const std::uint32_t* gone = rowSums(y);
            const std::uint32_t* added = rowSums(y + 1 + r);
            for (std::size_t i = 0; i < span * kSums; ++i)
                column[i] += added[i] - gone[i];
        }

        const std::uint64_t n = static_cast<std::uint64_t>(r + 1) * (r + 1);
        for (int y = begin; y < end; ++y) {
            // The squares of pixel (x, y) start at X = x - r or x and Y = y - r or y.
            const std::uint32_t* upper = &squares[span * kSums * static_cast<std::size_t>(y - begin)];
            const std::uint32_t* lower = &squares[span * kSums * static_cast<std::size_t>(y - begin + r)];
            std::uint8_t* to = out.at(0, y);
            for (int x = 0; x < width; ++x, to += 4) {
                const std::uint32_t* candidates[4]
                    = {upper + static_cast<std::size_t>(x) * kSums, upper + static_cast<std::size_t>(x + r) * kSums,
                        lower + static_cast<std::size_t>(x) * kSums, lower + static_cast<std::size_t>(x + r) * kSums};
                const std::uint32_t* best = candidates[0];
                std::uint64_t least = UINT64_MAX;
                for (const std::uint32_t* square : candidates) {
                    // n squared times the variance of the luma.
                    const std::uint64_t spread
                        = n * square[5] - static_cast<std::uint64_t>(square[4]) * static_cast<std::uint64_t>(square[4]);
                    if (spread < least) {
                        least = spread;
                        best = square;
                    }
                }
                for (int c = 0; c < 4; ++c)
                    to[c] = static_cast<std::uint8_t>((best[c] + n / 2) / n);
            }
        }
    }
};

} // namespace

RefPtr<IEffectVideo> createPaint(unsigned classId)
{
    if (classId == SettingsEffectOilPaint::CLASS_ID)
        return new OilPaintEffect();
    return nullptr;
}

} // namespace Vorlix::Proc::PlainEffects
