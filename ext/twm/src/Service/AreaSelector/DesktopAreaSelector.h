#pragma once

#include "Service/AreaSelector/AbstractAreaSelector.h"
#include "Service/AreaSelector/Impl/SelectorGeometry.h"
#include "Service/DesktopCanvas/User.h"

#include <functional>
#include <memory>

class QTimerEvent;

namespace Vorlix::Tarnwell {
class IScreenshotTaker;
}

namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Service::AreaSelector {

class IPickingStrategy;
class DesktopAreaSelectorStyle;

// Draws, picks, moves, resizes and nudges the capture area on the desktop canvas, and paints it there.
// GUI thread only; must be owned by a std::shared_ptr (it activates itself as the canvas user).
class DesktopAreaSelector : public AbstractAreaSelector, public DesktopCanvas::User
{
    Q_OBJECT

public:
    enum class State { Inactive = 0, Hovering = 1, Drawing = 2, Adjusting = 3, Shown = 4 };
    using RectSide = AreaSelector::Impl::RectSide;

    // A null screenshot taker grabs the desktop for the magnifier with the default one.
    explicit DesktopAreaSelector(std::shared_ptr<DesktopCanvas::Canvas> const& canvas,
        std::shared_ptr<Tarnwell::IScreenshotTaker> screenshotTaker = nullptr);
    ~DesktopAreaSelector() override;

    bool IsEnabled() const override;
    void SetEnabled(bool on) override;
    Area GetSelectedArea() const override;
    Area GetTemporaryArea() const;
    void SelectNewArea() override;
    void CancelSelecting() override;
    void RequestArea(QRect const& rect, AreaValidator const& validator) override;
    void RequestAreaSize(QSize const& size, AreaValidator const& validator) override;
    void RequestAreaShift(QPoint const& offset, AreaValidator const& validator) override;
    void Freeze(bool frozen) override;
    bool IsFrozen() const override;

    void EnableBlinking(bool on);
    bool IsBlinking() const;
    void SetSelectingEnabled(bool on);
    bool IsSelectingEnabled() const;
    void SetBlockMouseEvents(bool block);
    void SetShadowAroundArea(bool on);
    // Not owned; null disables picking.
    void SetPickingStrategy(IPickingStrategy* strategy);
    // Called at the end of every preparation before a repaint; empty clears it.
    void SetPreparePaintingCallback(std::function<void()> const& callback);

    State GetState() const;
    DesktopAreaSelectorStyle* GetStyle() const;

    // Canvas user hooks.
    void Prepare() override;
    void Paint(QWidget* target, QPaintEvent* event) override;
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnKeyPress(QKeyEvent* event) override;
    void OnGeometryChanged() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void HighlightAt(QPoint const& point);
    void Finish();
    RectSide SideForPoint(QPoint const& p) const;
    QRect GrownBand(QRect const& band) const;

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Vorlix::TW::Service::AreaSelector
