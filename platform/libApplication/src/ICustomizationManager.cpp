#include "libApplication/ICustomizationManager.h"

#include "libApplication/ICustomizationReader.h"

namespace Vorlix::App {

namespace {

class EmptyReader : public ICustomizationReader
{
public:
    std::string GetString(const std::string&) const override { return std::string(); }
};

} // namespace

std::shared_ptr<const ICustomizationReader> ICustomizationManager::GetReader() const
{
    return std::make_shared<EmptyReader>();
}

} // namespace Vorlix::App
