#include "Overlay/StreamSeekCache.h"

#include <corebase/AddStack.h>
#include <procbase/FilterException.h>

#include <stdexcept>
#include <utility>

using namespace Vorlix;

StreamSeekCache::StreamSeekCache(RefPtr<Proc::IStreamVideo> source)
    : m_source(std::move(source))
{
    if (!m_source)
        VORLIX_THROW_STD(std::invalid_argument("StreamSeekCache"));
}

StreamSeekCache::~StreamSeekCache() = default;

void StreamSeekCache::Initialize(Core::Property const&)
{
    VORLIX_THROW(Proc::FilterException, "Method not implemented");
}

Core::Property StreamSeekCache::GetSettings() const
{
    VORLIX_THROW(Proc::FilterException, "Method not implemented");
}

long long StreamSeekCache::GetDuration() const
{
    return m_source->GetDuration();
}

long long StreamSeekCache::GetPosition()
{
    return m_frame ? m_frame->GetTimeStamp() : m_source->GetPosition();
}

RefPtr<Proc::IData> StreamSeekCache::ReadStream()
{
    return Read();
}

void StreamSeekCache::RequestSeek(long long time, RefPtr<Proc::IStream> const& context)
{
    // The latest request decides what DoSeek does.
    m_readForward = false;
    if (m_frame) {
        long long const start = m_frame->GetTimeStamp();
        long long const length = m_frame->GetDuration();
        if (start <= time && time < start + length)
            return;
        if (start <= time && (time - start) + length <= forwardReadLimit) {
            m_forwardTarget = time;
            m_readForward = true;
            return;
        }
    }
    m_source->RequestSeek(time, context);
    m_seekPending = true;
    m_frame = nullptr;
}

void StreamSeekCache::DoSeek()
{
    if (m_seekPending) {
        m_source->DoSeek();
        m_frame = m_source->Read();
    } else if (m_readForward) {
        while (RefPtr<Proc::IDataVideo> frame = m_source->Read()) {
            if (frame->GetTimeStamp() + frame->GetDuration() > m_forwardTarget) {
                m_frame = frame;
                break;
            }
        }
    }
    m_seekPending = false;
    m_readForward = false;
    m_forwardTarget = 0;
}

bool StreamSeekCache::GetSeekResult()
{
    return true;
}

RefPtr<Conf::IFormatCodec const> StreamSeekCache::GetFormatCodecBase() const
{
    return m_source->GetFormatCodecBase();
}

Core::Property StreamSeekCache::GetStatistic()
{
    return m_source->GetStatistic();
}

void StreamSeekCache::Terminate()
{
    m_source->Terminate();
}

bool StreamSeekCache::IsTerminated() const
{
    return m_source->IsTerminated();
}

void StreamSeekCache::ReleaseInternalData()
{
    m_frame = nullptr;
    m_source->ReleaseInternalData();
}

RefPtr<Proc::IDataVideo> StreamSeekCache::Read()
{
    return m_frame;
}

RefPtr<Conf::IFormatCodecVideo const> StreamSeekCache::GetFormatCodec() const
{
    return m_source->GetFormatCodec();
}
