#pragma once

#include <appactions/ProductAppID.h>
#include <corebase/IoPath.h>
#include <corebase/Version.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace Vorlix::App {

class ICustomizationManager;

// The sibling applications of the product family: executables, module switches, identities, install
// candidates, running checks and detached starts.
namespace AppManager {

enum AppID : int {
    ScreenRecorder = 0, // the capture program
    VideoCapture = 1,
    AudioCapture = 2,
    CaptureStudio = 3,
    Editor = 4,
};

// An identity and the folder that holds that program's executable.
using AppInfo = std::pair<ProductAppID, ioPath>;
using ListAppInfo = std::vector<AppInfo>;

// Orders install candidates.
class CompareFunction
{
public:
    // Whether `first` orders before `second`.
    virtual bool operator()(const AppInfo& first, const AppInfo& second) const = 0;
    virtual ~CompareFunction() = default;
};

// The product version that the customization manager announces (0.0.0.0 when it announces none).
Core::Version GetProductVersion(const ICustomizationManager& customization);

// The identity text of the running program; also its member name on the bus.
QString GetCurrentConnectId(const std::shared_ptr<ICustomizationManager>& customization);
// The same identity with the app id of `id` (empty when it has none).
QString GetCurrentConnectId(const std::shared_ptr<ICustomizationManager>& customization, AppID id);

QString GetProcessName(AppID id);

// Installed products with the app id of `id`, the running program's own entry excluded.
ListAppInfo GetListAppInfo(AppID id, const std::shared_ptr<ICustomizationManager>& customization);
// The installed entries (ordered by `compare` when given) followed by the entry beside the running program.
ListAppInfo GetOrderedListAppInfo(AppID id, const std::shared_ptr<ICustomizationManager>& customization,
    const std::shared_ptr<CompareFunction>& compare);

// Whether the sibling runs for this user in this session (on the bus of this session's socket folder).
bool IsProcessRunning(AppID id);
// Starts the sibling detached, from `location` (also its working folder), with its module switch (an empty text
// when it has none) as first argument followed by `arguments`.
bool RunProcess(AppID id, const ioPath& location, const QStringList& arguments);
bool RunProcess(AppID id);

bool IsVaildAppId(AppID id, const QString& identityText);
// Throw std::logic_error for an identity whose app id is empty or belongs to no AppID.
AppID GetAppIdFromProductAppID(const ProductAppID& identity);
AppID GetAppIdFromConnectID(const QString& identityText);

bool IsConnectionAllowed(const QString& identityA, const QString& identityB);

// Where the list of installed products is kept (a per-user INI file with the group "ProductList").
QString GetProductListPath();

} // namespace AppManager

} // namespace Vorlix::App
