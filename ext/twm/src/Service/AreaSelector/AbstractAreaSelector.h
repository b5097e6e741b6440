#pragma once

#include "Service/AreaSelector/Area.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QKeyEvent;

namespace Vorlix::TW::Service::AreaSelector {

// Takes (requested rectangle, current selected rectangle) and returns the rectangle to accept. Empty: none.
using AreaValidator = std::function<QRect(QRect const&, QRect const&)>;

// The interactive chooser of the capture area, as the selector service sees it.
class AbstractAreaSelector : public QObject
{
    Q_OBJECT

public:
    explicit AbstractAreaSelector(QObject* parent = nullptr);
    ~AbstractAreaSelector() override;

    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual Area GetSelectedArea() const = 0;
    virtual void SelectNewArea() = 0;
    virtual void CancelSelecting() = 0;
    virtual void RequestArea(QRect const& rect, AreaValidator const& validator) = 0;
    virtual void RequestAreaSize(QSize const& size, AreaValidator const& validator) = 0;
    virtual void RequestAreaShift(QPoint const& offset, AreaValidator const& validator) = 0;
    virtual void Freeze(bool frozen) = 0;
    virtual bool IsFrozen() const = 0;

signals:
    void SelectingFinished();
    void SelectingCanceled();
    void SelectedAreaChanged(Vorlix::TW::Service::AreaSelector::Area const& area);
    void TemporaryAreaChanged(Vorlix::TW::Service::AreaSelector::Area const& area);
    void KeyPressed(QKeyEvent* event);
};

} // namespace Vorlix::TW::Service::AreaSelector
