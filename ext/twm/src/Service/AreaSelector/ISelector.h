#pragma once

#include "Service/AreaSelector/AbstractAreaSelector.h"
#include "Service/AreaSelector/Area.h"
#include "Service/AreaSelector/ISelectorKeyObserver.h"
#include "Service/AreaSelector/ISelectorObserver.h"

#include <corebase/EventHandlerList.h>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace Vorlix::TW::Service::DesktopCanvas {
class Canvas;
}

namespace Vorlix::TW::Service::AreaSelector {

class IPickingStrategy;
class IPositioningStrategy;

// The capture area chooser as the rest of the capture program sees it. GUI thread only.
class ISelector : public Core::EventPublisher<ISelectorObserver>, public Core::EventPublisher<ISelectorKeyObserver>
{
public:
    // Called once when an interactive selection ends: (true, the chosen area) or (false, an empty area).
    using Callback = std::function<void(bool ok, Area const& area)>;

    using Core::EventPublisher<ISelectorObserver>::RegisterEventHandler;
    using Core::EventPublisher<ISelectorObserver>::UnregisterEventHandler;
    using Core::EventPublisher<ISelectorKeyObserver>::RegisterEventHandler;
    using Core::EventPublisher<ISelectorKeyObserver>::UnregisterEventHandler;

    ~ISelector() override = default;

    virtual void SetVisible(bool visible) = 0;
    virtual void SetFreeze(bool frozen, bool shadowAroundArea) = 0;
    virtual void SetBlinkingEnabled(bool enabled) = 0;
    // True makes the canvas catch every mouse event.
    virtual void SetBlockMouseEvents(bool block) = 0;
    // Only the value 2 is read: set, dragging may draw a new area.
    virtual void SetSelectingMode(int mode) = 0;
    // Not owned; null disables picking.
    virtual void SetPickingStrategy(IPickingStrategy* strategy) = 0;
    virtual void StartSelectArea(Callback const& callback) = 0;
    // An empty validator clears the default one.
    virtual void SetDefaultAreaValidator(AreaValidator const& validator) = 0;
    virtual void RequestArea(QRect const& rect) = 0;
    virtual void RequestAreaSize(QSize const& size) = 0;
    virtual void RequestAreaShift(QPoint const& offset) = 0;
    // An empty validator here means no validator at all: the rectangle is fitted into the desktop.
    virtual void RequestArea(QRect const& rect, AreaValidator const& validator) = 0;
    virtual void RequestAreaSize(QSize const& size, AreaValidator const& validator) = 0;
    virtual void RequestAreaShift(QPoint const& offset, AreaValidator const& validator) = 0;
    virtual Area GetSelectedArea() const = 0;
    virtual void SetPositioningStrategy(std::weak_ptr<IPositioningStrategy> const& strategy) = 0;
    // Attached widgets are shown on the canvas while the selector is visible and never picked.
    virtual void AttachWidget(QWidget* widget) = 0;
    virtual void DetachWidget(QWidget* widget) = 0;
    // Not owning.
    virtual DesktopCanvas::Canvas* GetCanvas() = 0;
};

} // namespace Vorlix::TW::Service::AreaSelector
