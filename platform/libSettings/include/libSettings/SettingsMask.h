#pragma once

#include <vector>

#include <libSettings/Settings.h>
#include <procbase/Matrix3x3.h>

namespace Vorlix::Proc {

// Areas of the picture concealed, or singled out, by a matte, a blur or pixelation.
//
// mode 0 conceals: each area, in list order over the ones before it, is covered inside by its own
// method (0 a matte of the background colour, 1 a blur, 2 pixelation; any other value a matte) at
// its own opacity, faded in from its edge over its own smoothness, with an outline inside its edge.
// mode 1 highlights: everything outside all areas gets the record's method (1 a blur, any other
// value a matte of the background colour, so a black one darkens) at the record's opacity, faded
// out from the areas' edges over the record's smoothness; outlines run just outside the edges.
// The areas are left exactly as they are. A highlight without a drawable area leaves the picture.
//
// Record parameters:
// - pixelSize: the side of a pixelation cell as a fraction of the frame's width (0..1; at least one
//   pixel); the cells lie on one grid from the frame's top-left corner, each the average of the
//   picture under it. Conceal only.
// - opacity (0..1): how far the outside turns to the highlight's matte or blur. Highlight only.
// - blurSize: the deviation of the blurs as a fraction of the frame's width (0..0.1; 0 no blur).
// - smoothness (0..1): the highlight's fade outwards from each area's edge, as a fraction of half
//   the area's shorter side. Highlight only.
// - method: the highlight's method.
// - backgroundColor: the matte's colour, components 0..1; its alpha weighs the matte.
// - frameColor: the outlines' colour, components 0..1; its alpha weighs the outline.
// Outlines are 0.15 % of the frame's width thick, at least one pixel.
//
// Per area (FrameMask):
// - round: non-zero an ellipse inscribed in the placed square, 0 the placed square itself.
// - matrix: the placement, row vectors: it maps the area as the unit square (0,0)-(1,1) onto the
//   frame as the unit square (the identity covers the whole frame; scale 0.5 with m31 = m32 = 0.25
//   is the middle quarter). A matrix with a value that is not finite, that cannot be inverted, or
//   whose perspective takes the square across the horizon draws nothing.
// - method, opacity (0..1), smoothness (0..1, the fade inwards as a fraction of half the area's
//   shorter side): the conceal's, as above; a highlight does not use them.
// - reserved: not used in drawing (written as 0).
// - outline: draw the area's outline in the frame colour (at its full weight, whatever the opacity).
//
// Values out of range are clamped when drawn; a value that is not finite counts as the default.
// Areas beyond the first 32 are not drawn. Pictures keep their alpha.
class SettingsEffectMask : public SettingsBase<SettingsEffectMask, 0x0550>
{
public:
    struct FrameMask
    {
        FrameMask() = default;
        FrameMask(int round, double m11, double m12, double m13, double m21, double m22, double m23, double m31,
            double m32, double m33, int method, double opacity, double reserved, bool outline, double smoothness)
            : round(round)
            , matrix(m11, m12, m13, m21, m22, m23, m31, m32, m33)
            , method(method)
            , opacity(opacity)
            , reserved(reserved)
            , outline(outline)
            , smoothness(smoothness)
        { }
        bool operator==(const FrameMask& other) const;

        int round = 0;
        Matrix3x3 matrix;
        int method = 0;
        double opacity = 1.0;
        double reserved = 0.0;
        bool outline = false;
        double smoothness = 0.0;
    };

    struct ColorF
    {
        float red = 0;
        float green = 0;
        float blue = 0;
        float alpha = 1;
        bool operator==(const ColorF& other) const;
    };

    enum Mode : int { Conceal = 0, Highlight = 1 };
    enum Method : int { Matte = 0, Blur = 1, Pixelate = 2 };

    SettingsEffectMask();

    void SetBackGColor(float red, float green, float blue, float alpha) { backgroundColor = {red, green, blue, alpha}; }
    void SetFrameColor(float red, float green, float blue, float alpha) { frameColor = {red, green, blue, alpha}; }
    // Every field exactly.
    bool IsEqualTo(const Settings& other) const override;

    std::vector<FrameMask> frames;
    int mode = Conceal;
    double pixelSize = 0.1;
    double opacity = 0.5;
    double blurSize = 0.04;
    double smoothness = 0.0;
    int method = Matte;
    ColorF backgroundColor {0, 0, 0, 1};
    ColorF frameColor {1, 1, 1, 1};
};

} // namespace Vorlix::Proc
