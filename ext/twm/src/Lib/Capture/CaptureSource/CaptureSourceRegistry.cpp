#include "Capture/CaptureSource/CaptureSourceRegistry.h"

namespace Vorlix::Tarnwell {

void CaptureSourceRegistry::AddSource(const std::string& name, const SP<ICaptureSource>& source)
{
    m_sources[name] = source;
}

void CaptureSourceRegistry::Clear()
{
    m_sources.clear();
}

} // namespace Vorlix::Tarnwell
