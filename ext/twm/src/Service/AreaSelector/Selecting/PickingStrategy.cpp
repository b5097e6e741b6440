#include "Service/AreaSelector/Selecting/PickingStrategy.h"

#include "Service/AreaSelector/Impl/AccessiblePicker.h"

#include <libTWUtilCommon/WindowGeometry.h>
#include <libTWUtilCommon/WindowList.h>

#include <QCoreApplication>

namespace Vorlix::TW::Service::AreaSelector {

namespace {

// Desktop backgrounds and panels are never picked.
PickingStrategy::WindowType GetWindowType(Vorlix::Util::WindowType type)
{
    switch (type) {
    case Vorlix::Util::WindowType::Desktop:
    case Vorlix::Util::WindowType::Dock:
        return PickingStrategy::WindowType::Excluded;
    default:
        return PickingStrategy::WindowType::Ordinary;
    }
}

// Only the windows under the point can decide a pick: the others are not read whole.
QVector<PickingStrategy::Window> ListOnScreenWindows(QPoint const& point)
{
    Vorlix::Util::WindowQuery query;
    query.names = false;
    query.holding = point;
    QVector<PickingStrategy::Window> windows;
    for (Vorlix::Util::WindowInfo const& info : Vorlix::Util::ListWindowsTopFirst(query))
        windows.push_back({info.pid, info.bounds, GetWindowType(info.type)});
    return windows;
}

} // namespace

class PickingStrategy::Impl
{
public:
    Impl(WindowSource windows, std::function<bool()> accessible)
        : windows_(std::move(windows))
        , accessible_(std::move(accessible))
    { }

    Area PickArea(QPoint const& point) const
    {
        QVector<Window> const windows = windows_(point);
        if (accessible_()) {
            for (qint64 const pid : GetPidsOfVisibleWindows(windows, point)) {
                AccessibleHit const hit = AreaSelector::Impl::AccessibleAt(pid, point);
                if (hit.outcome == AccessibleHit::NoElement)
                    continue;
                if (hit.outcome == AccessibleHit::NoSelectableRole)
                    return {};
                if (hit.outcome == AccessibleHit::Window) {
                    QRect const r = GetForPidAndRect(windows, pid, hit.frame);
                    if (r.contains(point))
                        return {r, {}, {}};
                }
                return {hit.cropped, {}, {}};
            }
            // Programs without accessibility support are not on the bus at all; their windows can still be
            // picked whole.
        }
        for (Window const& window : GetAvaliableWindows(windows)) {
            if (window.bounds.contains(point))
                return {window.bounds, {}, {}};
        }
        return {};
    }

private:
    using AccessibleHit = AreaSelector::Impl::AccessibleHit;

    static qint64 OwnPid() { return QCoreApplication::applicationPid(); }

    static QVector<qint64> GetPidsOfVisibleWindows(QVector<Window> const& windows, QPoint const& point)
    {
        QVector<qint64> pids;
        for (Window const& window : windows) {
            if (window.pid != OwnPid() && window.bounds.contains(point))
                pids.push_back(window.pid);
        }
        return pids;
    }

    static QVector<Window> GetAvaliableWindows(QVector<Window> const& windows)
    {
        QVector<Window> kept;
        for (Window const& window : windows) {
            if (window.pid != OwnPid() && window.type != WindowType::Excluded)
                kept.push_back(window);
        }
        return kept;
    }

    static QRect GetForPidAndRect(QVector<Window> const& windows, qint64 pid, QRect const& rect)
    {
        for (Window const& window : windows) {
            if (window.pid == pid && window.bounds == rect)
                return window.bounds;
        }
        return QRect();
    }

    WindowSource windows_;
    std::function<bool()> accessible_;
};

PickingStrategy::PickingStrategy()
    : PickingStrategy(&ListOnScreenWindows, [] {
        return Vorlix::Tarnwell::IsAccessibilityEventsAccessGranted(Vorlix::Tarnwell::AccessibilityType::Events);
    })
{ }

PickingStrategy::PickingStrategy(WindowSource windows, std::function<bool()> accessible)
    : d(std::make_unique<Impl>(std::move(windows), std::move(accessible)))
{ }

PickingStrategy::~PickingStrategy() = default;

Area PickingStrategy::PickArea(QPoint const& point)
{
    return d->PickArea(point);
}

} // namespace Vorlix::TW::Service::AreaSelector
