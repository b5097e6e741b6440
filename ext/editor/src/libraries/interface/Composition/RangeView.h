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

protected:
    using Details::RangeViewBase::added;
    using Details::RangeViewBase::removed;
    // Every range the view starts or stops knowing passes here: a change of several walks the table and must know
    // when a hook edited it.
    void added(Composition::Range const* range) final;
    void removed(Composition::Range const* range) final;
    // Counts the ranges the view started or stopped knowing: while it stays, what the table said of a range holds.
    unsigned long tableEdits() const { return m_tableEdits; }

private:
    class Changes;
    void rangesChanged(RangeChanges const& message);

    std::unique_ptr<Changes> m_changes;
    unsigned long m_tableEdits = 0;
};

} // namespace Composition
