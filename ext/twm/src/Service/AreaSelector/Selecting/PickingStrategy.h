#pragma once

#include "Service/AreaSelector/Selecting/IPickingStrategy.h"

#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Vorlix::TW::Service::AreaSelector {

// Picks through the accessibility bus when it may be used (the element under the point, cut to its visible
// part), else the frontmost window of another program under the point. Results carry no text and no data.
class PickingStrategy : public IPickingStrategy
{
public:
    enum class WindowType {
        Ordinary = 0,
        WindowServer = 1,
        Excluded = 2,
    };

    // One on-screen window as the pick sees it, top first.
    struct Window
    {
        qint64 pid = 0;
        QRect bounds; // the frame, decoration included
        WindowType type = WindowType::Ordinary;
    };
    // The on-screen windows top first; those whose bounds do not contain the point may be left out.
    using WindowSource = std::function<QVector<Window>(QPoint const& point)>;

    PickingStrategy();
    // For tests: the window list and the accessibility grant come from the caller.
    PickingStrategy(WindowSource windows, std::function<bool()> accessible);
    ~PickingStrategy() override;

    Area PickArea(QPoint const& point) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::TW::Service::AreaSelector
