#pragma once

#include <libApplication/ILookAndFeelManager.h>

#include <string>
#include <vector>

namespace CapturingTest {

// English only, the default theme; changes are ignored.
class FakeLookAndFeel : public Vorlix::App::ILookAndFeelManager
{
public:
    std::string GetLocale() const override { return "en"; }
    void SetLocale(const std::string&) override { }
    std::string GetTheme() const override { return "Default"; }
    void SetTheme(const std::string&) override { }
    std::vector<std::string> GetAvailableLocales() const override { return {"en"}; }
};

} // namespace CapturingTest
