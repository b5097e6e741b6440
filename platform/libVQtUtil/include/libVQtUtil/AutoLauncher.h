#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Vorlix::Util {

// Registers programs to start when the user logs in, each under an application id.
class IAutoLauncher
{
public:
    virtual ~IAutoLauncher() = default;
    virtual bool IsInStartup(const QString& appId) = 0;
    // An empty program path stands for the running program.
    virtual bool AddToStartup(const QString& appId, const QString& programPath, const QStringList& arguments) = 0;
    virtual bool RemoveFromStartup(const QString& appId) = 0;
};

// The desktop's autostart folder: one entry "<appId>.desktop" in the user's config home.
std::shared_ptr<IAutoLauncher> GetDefaultImplAutoLauncher();

// The Exec value of a desktop entry that runs the program with the arguments, each staying one argument.
QString DesktopEntryExecLine(const QString& programPath, const QStringList& arguments);

} // namespace Vorlix::Util
