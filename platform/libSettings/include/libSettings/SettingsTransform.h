#pragma once

#include <functional>

#include <libSettings/Settings.h>
#include <procbase/Matrix3x3.h>

namespace Vorlix::Proc {

// Moves or crops the picture, in the row-vector convention. For a move the transform places the
// picture: it maps the picture as the unit square (0,0)-(1,1) onto where it lands. For a crop
// (`crop` set) it is the zoom applied to the picture, as stored projects keep it: it works in the
// picture's centred coordinates (-0.5..0.5 across width and height, origin in the middle) and maps
// the region that is kept onto the whole picture. Keeping the centre half is a scale by 2; keeping
// the left half is m11 = 2, m31 = 0.5. A transform that cannot be inverted leaves nothing to see.
// The scalar is the opacity. With a function, the function gives both for the effect's progress;
// without one, `matrix` and `scalar` hold. Comparison is not implemented (a function cannot be
// compared).
class SettingsEffectTransform : public SettingsBase<SettingsEffectTransform, 0x0311>
{
public:
    using Function = std::function<void(double progress, Matrix3x3& matrix, double& scalar)>;

    int mode = 1;
    Function function;
    Matrix3x3 matrix;
    double scalar = 1.0;
    bool crop = false;
};

} // namespace Vorlix::Proc
