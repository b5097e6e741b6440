#pragma once

class QWidget;

namespace Vorlix::Tarnwell::Tracking {

// Usage statistics of the program's windows.
class IStatisticsManager
{
public:
    virtual ~IStatisticsManager() = default;
    // The widget may be destroyed at any time afterwards; the manager never keeps it alive.
    virtual void RegisterWidget(QWidget* widget) = 0;
};

} // namespace Vorlix::Tarnwell::Tracking
