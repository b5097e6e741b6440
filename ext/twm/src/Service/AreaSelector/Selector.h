#pragma once

#include "Service/AreaSelector/ISelector.h"

#include <corebase/PropagateConstPtr.h>

#include <memory>

namespace Vorlix::TW::Service::AreaSelector {

// The area selector service: one DesktopAreaSelector on the shared desktop canvas, with the observer lists,
// the default validator and the one-shot report of an interactive selection around it. GUI thread only.
class Selector : public ISelector
{
public:
    // Throws std::logic_error for a null canvas.
    explicit Selector(std::shared_ptr<DesktopCanvas::Canvas> const& canvas);
    ~Selector() override;
    Selector(Selector const&) = delete;
    Selector& operator=(Selector const&) = delete;

    void SetVisible(bool visible) override;
    void SetFreeze(bool frozen, bool shadowAroundArea) override;
    void SetBlinkingEnabled(bool enabled) override;
    void SetBlockMouseEvents(bool block) override;
    void SetSelectingMode(int mode) override;
    void SetPickingStrategy(IPickingStrategy* strategy) override;
    void StartSelectArea(Callback const& callback) override;
    void SetDefaultAreaValidator(AreaValidator const& validator) override;
    void RequestArea(QRect const& rect) override;
    void RequestAreaSize(QSize const& size) override;
    void RequestAreaShift(QPoint const& offset) override;
    void RequestArea(QRect const& rect, AreaValidator const& validator) override;
    void RequestAreaSize(QSize const& size, AreaValidator const& validator) override;
    void RequestAreaShift(QPoint const& offset, AreaValidator const& validator) override;
    Area GetSelectedArea() const override;
    void SetPositioningStrategy(std::weak_ptr<IPositioningStrategy> const& strategy) override;
    void AttachWidget(QWidget* widget) override;
    void DetachWidget(QWidget* widget) override;
    DesktopCanvas::Canvas* GetCanvas() override;

private:
    struct Pending;
    void OnSelectingEnded(std::shared_ptr<Pending> const& pending, bool ok);

    class Impl;
    PropagateConstPtr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::AreaSelector
