#include "Package/IContentRegistrator.h"

namespace Package {

IContentRegistrator::~IContentRegistrator() = default;

void IContentRegistrator::finish()
{ }

} // namespace Package
