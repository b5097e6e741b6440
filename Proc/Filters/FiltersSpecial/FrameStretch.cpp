#include "FiltersSpecial/FrameStretch.h"

#include <algorithm>
#include <stdexcept>

#include <corebase/AddStack.h>
#include <procbase/FilterException.h>

namespace Vorlix::Proc {

FrameStretch::FrameStretch(const RefPtr<IStreamVideo>& input, long long duration)
    : m_input(input)
    , m_duration(duration)
{
    if (!m_input || m_duration <= 0)
        VORLIX_THROW_STD(std::invalid_argument("FrameStretch"));
}

RefPtr<FrameStretch> FrameStretch::Create(const RefPtr<IStreamVideo>& input, long long duration)
{
    return new FrameStretch(input, duration);
}

void FrameStretch::Initialize(const Core::Property&)
{
    VORLIX_THROW(FilterException, "Method not implemented");
}

Core::Property FrameStretch::GetSettings() const
{
    VORLIX_THROW(FilterException, "Method not implemented");
}

void FrameStretch::RequestSeek(long long time, const RefPtr<IStream>& context)
{
    m_position = std::clamp(time, 0LL, m_duration);
    // The frame shown is always the input's first.
    m_input->RequestSeek(0, context);
}

void FrameStretch::DoSeek()
{
    m_input->DoSeek();
}

Core::Property FrameStretch::GetStatistic()
{
    return m_input->GetStatistic();
}

void FrameStretch::Terminate()
{
    m_input->Terminate();
}

bool FrameStretch::IsTerminated() const
{
    return m_input->IsTerminated();
}

void FrameStretch::ReleaseInternalData()
{
    m_position = 0;
    m_input->ReleaseInternalData();
}

RefPtr<IDataVideo> FrameStretch::Read()
{
    if (m_position == m_duration)
        return nullptr;
    RefPtr<IDataVideo> frame = m_input->Read();
    if (!frame) {
        m_position = m_duration;
        return nullptr;
    }
    frame->SetTimeStamp(m_position);
    frame->SetDuration(m_duration - m_position);
    m_position = m_duration;
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> FrameStretch::GetFormatCodec() const
{
    return m_input->GetFormatCodec();
}

} // namespace Vorlix::Proc
