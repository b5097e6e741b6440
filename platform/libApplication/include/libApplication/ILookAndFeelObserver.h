#pragma once

#include <string>

namespace Vorlix::App {

// Hears of the look and feel's locale and theme changes. An observer unregisters itself before it
// goes away; the manager never owns it.
class ILookAndFeelObserver
{
public:
    virtual ~ILookAndFeelObserver() = default;

    virtual void OnLocaleChanged(const std::string& locale) = 0;
    virtual void OnThemeChanged(const std::string& theme) = 0;
};

} // namespace Vorlix::App
