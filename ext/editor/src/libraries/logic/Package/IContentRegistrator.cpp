#include "Package/IContentRegistrator.h"

namespace Package {

IContentRegistrator::~IContentRegistrator() = default;

} // namespace Package
