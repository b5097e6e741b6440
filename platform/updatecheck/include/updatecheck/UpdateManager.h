#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace Vorlix::ExternalStimulus {
class IGateway;
}

namespace Vorlix::App {

// Told about the outcome of a check.
class IUpdateManagerObserver
{
public:
    virtual ~IUpdateManagerObserver() = default;
    // No newer version is offered here: the package manager of the system brings them.
    virtual void OnNoUpdateOffered(bool /*silent*/) { }
};

class UpdateManager
{
public:
    using ParentWidgetFunction = std::function<QWidget*()>;
    using Observers = std::vector<std::shared_ptr<IUpdateManagerObserver>>;

    // A silent check shows nothing. A verbose one tells the running version and where updates come
    // from, in a window over the parent widget (the parent itself when it is a widget, else the
    // function's answer).
    static void CheckForUpdates(std::shared_ptr<ExternalStimulus::IGateway> const& gateway, QObject* parent,
        bool silent, ParentWidgetFunction const& parentWidget, Observers const& observers);

    // Whether this build came through an application store, which then does the updating.
    static bool IsDistributedThroughStore();

    // The checks made in this process, silent and verbose; for diagnostics.
    static int ChecksMade();
    // The text a verbose check shows.
    static QString NoUpdateText();
};

} // namespace Vorlix::App
