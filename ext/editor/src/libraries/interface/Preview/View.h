#pragma once

#include "Preview/Details/ObjectViewBase.h"

namespace Preview {

// The view of previews that reports a replaced target or composition with the previous pointer.
template <class T> class View : public Details::ObjectViewBase<Preview::Object<T>>
{
public:
    using PreviewType = Preview::Object<T>;

    View() = default;
    ~View() override = default;

protected:
    using Details::ObjectViewBase<PreviewType>::previewChanged;
    void previewChanged(PreviewType const* preview, PreviewType const* before, PreviewType const* after) override
    {
        if (before->target != after->target)
            targetChanged(preview, before->target);
        if (before->composition != after->composition)
            compositionChanged(preview, before->composition);
    }

    virtual void targetChanged(PreviewType const*, T const*) { }
    virtual void compositionChanged(PreviewType const*, Composition::Object const*) { }
};

} // namespace Preview
