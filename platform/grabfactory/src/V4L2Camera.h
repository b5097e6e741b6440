#pragma once
// Video4Linux2 cameras (private to the library).

#include <string>
#include <vector>

#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>

namespace Vorlix::CaptuRE::V4L2 {

struct ModeListing
{
    unsigned width = 0;
    unsigned height = 0;
    std::vector<Rational64> rates;
};

// The capture nodes of the system: path, uid, name and modes (frame sizes with their rates).
struct NodeInfo
{
    std::string path;
    std::string uid;
    std::string name;
    std::vector<ModeListing> modes;
};

std::vector<NodeInfo> ListCaptureNodes();
RefPtr<ICaptureDevice> MakeDevice(const NodeInfo& node);

} // namespace Vorlix::CaptuRE::V4L2
