#pragma once

#include "Composition/Details/ObjectViewBase.h"

namespace Composition {

// A view of compositions alone.
class CompositionView : public Details::ObjectViewBase
{
public:
    CompositionView();
    ~CompositionView() override;
};

} // namespace Composition
