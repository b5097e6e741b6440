#pragma once

#include "Composition/Details/RangeViewBase.h"

#include <memory>

namespace Composition {

class RangeChanges;

// A view of composition ranges alone. It also hears the ranges it observes in a change of several at once, through
// the same hooks as a change of each.
class RangeView : public Details::RangeViewBase
{
public:
    RangeView();
    ~RangeView() override;

private:
    class Changes;
    void rangesChanged(RangeChanges const& message);

    std::unique_ptr<Changes> m_changes;
};

} // namespace Composition
