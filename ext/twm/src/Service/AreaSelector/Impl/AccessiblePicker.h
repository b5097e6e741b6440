#pragma once

#include <QPoint>
#include <QRect>

namespace Vorlix::TW::Service::AreaSelector::Impl {

// The accessible element of one process under a screen point, read over the accessibility bus.
struct AccessibleHit
{
    enum Outcome {
        NoElement, // the process is not on the bus, or has nothing at the point
        NoSelectableRole, // an element, but neither it nor an ancestor has a selectable role
        Window,
        Element,
    };
    Outcome outcome = NoElement;
    QRect frame; // of the element with the selectable role
    QRect cropped; // that frame cut by the frames of its ancestors
};

AccessibleHit AccessibleAt(qint64 pid, QPoint const& point);

} // namespace Vorlix::TW::Service::AreaSelector::Impl
