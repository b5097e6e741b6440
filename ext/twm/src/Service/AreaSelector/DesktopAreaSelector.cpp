#include "Service/AreaSelector/DesktopAreaSelector.h"

#include "Service/AreaSelector/UI/DesktopAreaSelectorStyle.h"
#include "Service/DesktopCanvas/Canvas.h"

namespace Vorlix::TW::Service::AreaSelector {

class DesktopAreaSelector::Impl
{
public:
    State state = State::Inactive;
    Area selected;
    Area temporary;
    DesktopAreaSelectorStyle style;
};

DesktopAreaSelector::DesktopAreaSelector(std::shared_ptr<DesktopCanvas::Canvas> const& canvas,
    std::shared_ptr<Tarnwell::IScreenshotTaker> /*screenshotTaker*/)
    : User(canvas)
    , d(std::make_unique<Impl>())
{
}

DesktopAreaSelector::~DesktopAreaSelector() = default;

bool DesktopAreaSelector::IsEnabled() const { return IsActive(); }
void DesktopAreaSelector::SetEnabled(bool) {}
Area DesktopAreaSelector::GetSelectedArea() const { return d->selected; }
Area DesktopAreaSelector::GetTemporaryArea() const { return d->temporary; }
void DesktopAreaSelector::SelectNewArea() {}
void DesktopAreaSelector::CancelSelecting() {}
void DesktopAreaSelector::RequestArea(QRect const&, AreaValidator const&) {}
void DesktopAreaSelector::RequestAreaSize(QSize const&, AreaValidator const&) {}
void DesktopAreaSelector::RequestAreaShift(QPoint const&, AreaValidator const&) {}
void DesktopAreaSelector::Freeze(bool) {}
bool DesktopAreaSelector::IsFrozen() const { return false; }
void DesktopAreaSelector::EnableBlinking(bool) {}
bool DesktopAreaSelector::IsBlinking() const { return false; }
void DesktopAreaSelector::SetSelectingEnabled(bool) {}
bool DesktopAreaSelector::IsSelectingEnabled() const { return true; }
void DesktopAreaSelector::SetBlockMouseEvents(bool) {}
void DesktopAreaSelector::SetShadowAroundArea(bool) {}
void DesktopAreaSelector::SetPickingStrategy(IPickingStrategy*) {}
void DesktopAreaSelector::SetPreparePaintingCallback(std::function<void()> const&) {}
DesktopAreaSelector::State DesktopAreaSelector::GetState() const { return d->state; }
DesktopAreaSelectorStyle* DesktopAreaSelector::GetStyle() const { return &d->style; }
void DesktopAreaSelector::Prepare() {}
void DesktopAreaSelector::Paint(QWidget*, QPaintEvent*) {}
void DesktopAreaSelector::OnMousePress(QMouseEvent*) {}
void DesktopAreaSelector::OnMouseRelease(QMouseEvent*) {}
void DesktopAreaSelector::OnMouseMove(QMouseEvent*) {}
void DesktopAreaSelector::OnKeyPress(QKeyEvent*) {}
void DesktopAreaSelector::OnGeometryChanged() {}
void DesktopAreaSelector::timerEvent(QTimerEvent*) {}

} // namespace Vorlix::TW::Service::AreaSelector
