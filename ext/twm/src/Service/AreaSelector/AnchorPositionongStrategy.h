#pragma once

#include "Service/AreaSelector/IPositioningStrategy.h"

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <map>

namespace Vorlix::TW::Service::AreaSelector {

// Keeps registered widgets next to the area: above or below it, aligned with its left or right edge.
class AnchorPositionongStrategy : public IPositioningStrategy
{
public:
    enum Positioning {
        Left = 0x01,
        Right = 0x02,
        Top = 0x04,
        Bottom = 0x08,
        KeepOnScreen = 0x10,
        FillBackground = 0x20,
        ForwardContext = 0x40,
    };
    Q_DECLARE_FLAGS(PositioningFlags, Positioning)

    // Flags 0 removes the widget; other flags register it or replace its flags. The widget is not owned.
    void ApplyPosition(QWidget* widget, QFlags<Positioning> flags);
    // Places every registered widget that is visible.
    void UpdatePositions(Context const& context) override;

private:
    void FilterDeadWidgets();
    static void UpdatePosition(QWidget* widget, QFlags<Positioning> flags, Context const& context);

    std::map<QWidget*, QPointer<QWidget>> widgets_;
    std::map<QWidget*, QFlags<Positioning>> flags_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorPositionongStrategy::PositioningFlags)

} // namespace Vorlix::TW::Service::AreaSelector
