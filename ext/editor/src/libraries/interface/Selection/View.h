#pragma once

#include "Selection/SetViewBase.h"

namespace Selection {

// What widgets that show or change a selection derive from. Selecting is an edit of the set
// through a setter chain.
template <class T> class View : public Details::SetViewBase<Set<T>>
{
public:
    View() = default;
    ~View() override = default;
};

} // namespace Selection
