#pragma once

#include "Composition/Details/RangeViewBase.h"

namespace Composition {

// A view of composition ranges alone.
class RangeView : public Details::RangeViewBase
{
public:
    RangeView();
    ~RangeView() override;
};

} // namespace Composition
