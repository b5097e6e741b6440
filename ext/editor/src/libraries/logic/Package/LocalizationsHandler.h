#pragma once

#include <memory>
#include <string>

namespace Vorlix::App {
class ILookAndFeelManager;
}

namespace Package {

// Installs the translations of the loaded packages for the current locale, and again whenever the
// locale changes.
class LocalizationsHandler
{
public:
    class Impl;

    explicit LocalizationsHandler(std::shared_ptr<Vorlix::App::ILookAndFeelManager> const& manager);
    ~LocalizationsHandler();
    LocalizationsHandler(LocalizationsHandler const&) = delete;
    LocalizationsHandler& operator=(LocalizationsHandler const&) = delete;

    // A folder of translation files named after their locale ("<locale>.qm").
    void addLocation(std::string const& folder);
    // Reinstalls the translators of every folder added so far.
    void update();

private:
    std::unique_ptr<Impl> d;
};

} // namespace Package
