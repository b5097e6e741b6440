#pragma once

#include <functional>

#include <libSettings/Settings.h>
#include <procbase/Matrix3x3.h>

namespace Vorlix::Proc {

// Moves or crops the picture. The transform works on the picture as the unit square (0,0)-(1,1)
// in the row-vector convention. For a move it places the picture; for a crop (`crop` set) it gives
// the region that is kept, which then fills the picture. The scalar is the opacity. With a
// function, the function gives both for the effect's progress; without one, `matrix` and `scalar`
// hold. Comparison is not implemented (a function cannot be compared).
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
