#include "grabfactory/CaptureFactory.h"

#include "V4L2Camera.h"

namespace Vorlix::CaptuRE {

namespace {

class Factory final : public RefCountImpl<ICaptureFactory>
{
public:
    std::vector<RefPtr<ICaptureDevice>> GetDevices() override
    {
        std::vector<RefPtr<ICaptureDevice>> devices;
        for (const V4L2::NodeInfo& node : V4L2::ListCaptureNodes())
            devices.push_back(V4L2::MakeDevice(node));
        return devices;
    }

    RefPtr<ICaptureSession> CreateCaptureSession(const CaptureSessionInitializer& initializer, const std::string&) override
    {
        if (initializer.units.empty() || !initializer.units.front().GetDevice())
            return nullptr;
        return initializer.units.front().GetDevice()->CreateSession(initializer);
    }
};

} // namespace

RefPtr<ICaptureFactory> CaptureFactory::Create()
{
    return RefPtr<ICaptureFactory>(new Factory);
}

} // namespace Vorlix::CaptuRE
