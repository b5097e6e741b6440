#include "Capture/CaptureSource/CaptureSourceBase.h"

#include <formatconf/Statistics.h>

namespace Vorlix::Tarnwell {

CaptureSourceBaseStream::~CaptureSourceBaseStream() = default;

void CaptureSourceBaseStream::Initialize(const Core::Property&)
{ }

Core::Property CaptureSourceBaseStream::GetSettings() const
{
    return Core::Property(std::string());
}

long long CaptureSourceBaseStream::GetPosition()
{
    return GetDuration();
}

void CaptureSourceBaseStream::RequestSeek(long long, const RefPtr<Proc::IStream>&)
{ }

void CaptureSourceBaseStream::DoSeek()
{ }

bool CaptureSourceBaseStream::GetSeekResult()
{
    return false;
}

Core::Property CaptureSourceBaseStream::GetStatistic()
{
    Core::Property root = Core::GetRootItem();
    Core::Property statistics = Core::MakeStatistics("GetStatistic", 0, 0);
    root[statistics.GetName()] = statistics;
    return root;
}

void CaptureSourceBaseStream::Terminate()
{ }

bool CaptureSourceBaseStream::IsTerminated() const
{
    return false;
}

void CaptureSourceBaseStream::ReleaseInternalData()
{ }

ICaptureSource::Exception::Exception(std::int32_t sourceKind)
    : m_sourceKind(sourceKind)
{ }

ICaptureSource::Exception::~Exception() = default;

ICaptureSource::InitializationException::InitializationException(std::int32_t sourceKind, std::string text)
    : ICaptureSource::Exception(sourceKind)
    , m_text(std::move(text))
{ }

ICaptureSource::InitializationException::~InitializationException() = default;
ICaptureSource::ReadException::~ReadException() = default;

} // namespace Vorlix::Tarnwell
