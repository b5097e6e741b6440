#pragma once

#include "Composition/Details/MarkerViewBase.h"

namespace Composition {

// A view of composition markers alone.
class MarkerView : public Details::MarkerViewBase
{
public:
    MarkerView();
    ~MarkerView() override;
};

} // namespace Composition
