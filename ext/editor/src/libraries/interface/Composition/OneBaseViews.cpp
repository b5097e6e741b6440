#include "Composition/CompositionView.h"
#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"

namespace Composition {

CompositionView::CompositionView() = default;
CompositionView::~CompositionView() = default;

MarkerView::MarkerView() = default;
MarkerView::~MarkerView() = default;

RangeView::RangeView() = default;
RangeView::~RangeView() = default;

} // namespace Composition
