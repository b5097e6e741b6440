#pragma once

#include <appactions/ProductAppID.h>
#include <corebase/IoPath.h>

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace Vorlix::Util {
class IAutoLauncher;
}

namespace Vorlix::App {

// Registers the running program to start at login.
class IAutoLauncherLogic
{
public:
    virtual ~IAutoLauncherLogic() = default;
    virtual bool AddToStartup() = 0;
    virtual bool RemoveFromStartup() = 0;
    virtual bool IsInStartup() = 0;
};

// What a program starts with at login.
struct AutoLauncherContext
{
    ProductAppID product;
    ioPath executable;
    QStringList arguments;
};

// Launch at login within a product family where only one product should start at login: the program
// registers under its auto-launch id; the other family products of the rank table are looked up under
// their product ids. Adding removes the entries of family products that rank lower, and adds nothing
// (returning false) while one that ranks higher is registered. A product missing from the table has no
// rank and is added beside the others.
class PriorityAutoLauncherLogic : public IAutoLauncherLogic
{
public:
    // A null launcher throws std::logic_error.
    PriorityAutoLauncherLogic(std::shared_ptr<Util::IAutoLauncher> launcher, AutoLauncherContext context,
        std::map<QString, int> productPriority);
    ~PriorityAutoLauncherLogic() override;

    bool AddToStartup() override;
    bool RemoveFromStartup() override;
    bool IsInStartup() override;

    const AutoLauncherContext& GetContext() const { return m_context; }

private:
    QString OwnId() const;

    std::shared_ptr<Util::IAutoLauncher> m_launcher;
    AutoLauncherContext m_context;
    std::map<QString, int> m_productPriority;
};

} // namespace Vorlix::App
