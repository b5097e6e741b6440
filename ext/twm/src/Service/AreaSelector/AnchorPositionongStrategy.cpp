#include "Service/AreaSelector/AnchorPositionongStrategy.h"

#include "Service/AreaSelector/Impl/Placement.h"

namespace Vorlix::TW::Service::AreaSelector {

void AnchorPositionongStrategy::ApplyPosition(QWidget* widget, QFlags<Positioning> flags)
{
    FilterDeadWidgets();
    if (!widget)
        return;
    if (!flags) {
        widgets_.erase(widget);
        flags_.erase(widget);
        return;
    }
    widgets_[widget] = widget;
    flags_[widget] = flags;
}

void AnchorPositionongStrategy::UpdatePositions(Context const& context)
{
    FilterDeadWidgets();
    for (auto const& [key, widget] : widgets_) {
        if (widget->isVisible())
            UpdatePosition(widget, flags_[key], context);
    }
}

void AnchorPositionongStrategy::FilterDeadWidgets()
{
    for (auto it = widgets_.begin(); it != widgets_.end();) {
        if (it->second.isNull()) {
            flags_.erase(it->first);
            it = widgets_.erase(it);
        } else {
            ++it;
        }
    }
}

void AnchorPositionongStrategy::UpdatePosition(QWidget* widget, QFlags<Positioning> flags, Context const& context)
{
    if (flags & FillBackground)
        widget->setAutoFillBackground(true);
    QFlags<Positioning> const placing = flags & ~QFlags<Positioning>(FillBackground);
    if (!placing)
        return;
    if (placing & ForwardContext) {
        // The size label updates its text and size here, before it is measured.
        if (auto* forward = dynamic_cast<IPositioningStrategy*>(widget))
            forward->UpdatePositions(context);
    }
    QFlags<Positioning> const anchor = placing & ~QFlags<Positioning>(ForwardContext);
    if (!anchor)
        return;
    widget->move(
        Impl::FindPlaceForRect(widget->size(), int(anchor), context.area, Impl::DesktopLayoutOf(context.canvas)));
}

} // namespace Vorlix::TW::Service::AreaSelector
