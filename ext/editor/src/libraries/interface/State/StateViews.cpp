// Compiled once here so that faults of the state views show in the library.
#include "State/StateViews.h"

#include "Capture/Details/AudioViewBase.h"
#include "FilmStrip/Details/ObjectViewBase.h"
#include "Timeline/Object.h"

namespace State {

template class Details::ObjectViewBase<Timeline::Object>;
template class LoadStateView<Timeline::Object>;
template class ExportStateView<Timeline::Object>;

} // namespace State
