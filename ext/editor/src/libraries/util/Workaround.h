#pragma once

#include <functional>

class QWidget;

// Adjustments of the editor to the platform.
namespace Workaround {

namespace System {

struct FileLimits
{
    unsigned long long soft;
    unsigned long long hard;
};

// Access to the process's open-files limits; the default one is getrlimit/setrlimit.
struct LimitAccess
{
    std::function<bool(FileLimits&)> get;
    // On failure returns false with errno set.
    std::function<bool(const FileLimits&)> set;
};

// The soft limit to ask for: the hard limit, or 10240 when the hard limit read in 32 bits is not positive.
unsigned long long softLimitFor(unsigned long long hardLimit);

// Raises the soft limit of open files; run once at program start, before the application object exists.
void apply();
void apply(const LimitAccess& access);

} // namespace System

namespace DPI {

// The framework's display-scaling fix; run right after System::apply.
void apply();

} // namespace DPI

namespace Ui {

// Adjusts the widget tree of a window or dialog while it is built, before it is shown.
void apply(QWidget* widget);

} // namespace Ui

} // namespace Workaround
