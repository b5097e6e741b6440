#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Row kernels of the plain-code effects that give what their chains give. The colour conversions are
// those of the library's scaler (the same integers), so that a plain effect and its chain meet the
// same pictures. The file is built for the vector units of the machine it runs on; the results are the
// same on every one.
namespace Vorlix::Proc::Kernels {

// True when every one of `count` BGRA pixels is opaque.
bool opaqueRow(const std::uint8_t* bgra, int count);
// Straight colour of `count` premultiplied BGRA pixels (transparent ones become black), alpha kept.
void unpremultiplied(const std::uint8_t* in, std::uint8_t* out, int count);
// Premultiplies straight BGRA colour by the alpha of the BGRA pixels `alpha`, which it takes.
void premultipliedBy(const std::uint8_t* colour, const std::uint8_t* alpha, std::uint8_t* out, int count);

// Limited-range BT.601 luma of straight BGRA pixels.
void lumaRow(const std::uint8_t* bgra, std::uint8_t* luma, int count);
// Full-range grey of straight BGRA pixels, as the scaler makes the grey format of them.
void greyRow(const std::uint8_t* bgra, std::uint8_t* grey, int count);

// Unsharp masking of a luma plane by the 5 x 5 binomial (rows and columns at the edges repeated),
// `amount` in 1/65536, written back to BGRA through the picture's own chroma. `rows` are the luma
// rows y - 2 .. y + 2 of the output row; `bgra` is that row's straight colour; `sums` has room for
// count + 4 values. The output is opaque (its straight colour).
void sharpenRow(const std::uint8_t* const rows[5], const std::uint8_t* bgra, int amount, std::uint16_t* sums,
    std::uint8_t* out, int count);

// Adds triangular noise of `k` / 256 of a level's full swing to `count` premultiplied BGRA pixels (of
// straight colour, so scaled by alpha), from 16 bits of the hash of (rowSeed + x) a component, or a
// pixel when `grey`, as the noise effects have always drawn it. `in` may be `out`.
void noiseRow(const std::uint8_t* in, std::uint8_t* out, int count, std::uint64_t rowSeed, int k, bool grey);

// Red moved right and blue left by `shift` pixels, the edge pixels repeated (the tape look's colour
// fringes).
void fringedRow(const std::uint8_t* in, std::uint8_t* out, int count, int shift);
// The tape look's emboss of colour rows (the rows above and below repeat the edge's at the picture's
// edges): weights -2r -r 0 / -r 16 r / 0 r 2r in sixteenths, as the library's convolution takes
// them (a pixel before the left edge is the one after it, one past the right edge is the edge's).
void embossedRow(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, int relief,
    std::uint8_t* out, int count);

// Index `index` of `count` as the library's 3 x 3 filters read past the edges: before the first is
// the one after it, past the last the last.
int mirrored(int index, int count);
// The sketch's pencil lines of three grey rows (the filter's Sobel gradient, twice its length, the
// grey turned over): premultiplied BGRA by the alpha of the BGRA pixels `alpha`, which it takes.
void pencilRow(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, const std::uint8_t* alpha,
    std::uint8_t* out, int count);

// The colour brush's uneven strokes: cells stretched along the strokes (their sides' cosines and
// sines divided by their lengths) take a steady random strength from the hash of the cell and `salt`.
struct Strokes
{
    double cosAlong = 0, sinAlong = 0, cosAcross = 0, sinAcross = 0;
    double rough = 0; // 0..1
    bool sketch = true; // pencil lines fade towards the paper; else flat colours lighten or darken
    std::uint64_t salt = 0;
};
// Row y of `count` premultiplied BGRA pixels made uneven in place.
void roughRow(std::uint8_t* pixels, int count, int y, const Strokes& strokes);

// Bilinear enlargement of a straight BGRA picture, pixel centres aligned and the edge pixels
// repeated beyond them: across() once a picture, then any rows of the enlarged one.
class Enlargement
{
public:
    Enlargement(int width, int height, int outWidth, int outHeight);
    // Enlarges the rows of the `width` x `height` picture across, on the layer's threads.
    void across(const std::uint8_t* pixels, int stride);
    // Pixels [begin, end) of row y of the enlarged picture, at those of `out`.
    void row(int y, std::uint8_t* out, int begin, int end) const;
    // The sizes it was made for: width, height, outWidth, outHeight.
    std::array<int, 4> sizes() const { return {m_width, m_height, m_outWidth, m_outHeight}; }

private:
    int m_width, m_height, m_outWidth, m_outHeight;
    std::vector<int> m_column, m_columnWeight, m_row, m_rowWeight;
    std::vector<std::int32_t> m_across;
};

// `count` straight BGRA pixels of `picture` laid over those of `main` (straight, with alpha), as
// the library's overlay in packed colour mixes them.
void overlaidRow(const std::uint8_t* picture, std::uint8_t* main, int count);

// Colour correction by hand of `count` premultiplied BGRA pixels, on their straight colour: each
// component through `tone` (256 levels; null for none), then the 3 x 3 `matrix` (rows red, green
// and blue out, columns red, green and blue in; null for none), each product rounded to the nearest
// whole level before the three are summed; transparent pixels stay transparent black.
void correctedRow(const std::uint8_t* in, std::uint8_t* out, int count, const std::int32_t* tone, const double* matrix);

// The library's recursive blur (one forward and one backward pass each way, then a scale) of BGRA
// pixels, all four components, with its own float arithmetic.
class RecursiveBlur
{
public:
    // The deviations across and down, in pixels, as the filter takes them.
    RecursiveBlur(float sigma, float sigmaDown);

    // Straight row y of the picture: its own, or `scratch` (width * 4 bytes) filled.
    using Rows = std::function<const std::uint8_t*(int y, std::uint8_t* scratch)>;
    // Row y of the BGRA pixels whose alpha the result keeps.
    using Kept = std::function<const std::uint8_t*(int y)>;

    // Blurs the `width` x `height` picture of `rows` into `out`. With `keep`, the colour alone is
    // blurred, premultiplied by the alpha of keep's row, which it takes; without, the alpha is blurred
    // too and the colour stays straight. `workspace` holds the picture between the passes (kept by
    // the caller from picture to picture). Runs on row bands and column strips of the
    // layer's threads.
    struct Workspace
    {
        std::vector<std::uint16_t> packed;
        std::vector<float> exact;
    };
    void run(int width, int height, const Rows& rows, const Kept& keep, std::uint8_t* out, int outStride,
        Workspace& workspace) const;

private:
    struct Pass
    {
        float nu = 0;
        float boundary = 1;
        float scale = 1;
    };
    static Pass pass(float sigma);
    template <class Stored>
    void runWith(int width, int height, const Rows& rows, const Kept& keep, std::uint8_t* out, int outStride,
        std::vector<Stored>& store) const;

    Pass m_across;
    Pass m_down;
    float m_scale;
};

} // namespace Vorlix::Proc::Kernels
