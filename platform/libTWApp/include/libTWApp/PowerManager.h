#pragma once

#include "libTWApp/IPowerManager.h"

#include <memory>

namespace Vorlix::App {

// Sleep is blocked through the login manager's inhibitor on the system bus, or where that cannot be had, through
// the session's power manager on the session bus; the X screen saver is suspended when the program runs on X11.
class PowerManager : public IPowerManager
{
public:
    PowerManager();
    ~PowerManager() override;
    PowerManager(PowerManager const&) = delete;
    PowerManager& operator=(PowerManager const&) = delete;

    void DisableSleep() override;
    void EnableSleep() override;

    // True while the login manager or the session's power manager holds our inhibitor.
    bool IsSleepInhibited() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::App
