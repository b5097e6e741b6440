#include "mediahub/StreamOneFrameVideo.h"

#include <corebase/Exception.h>

#include "FrameAV.h"
#include "StreamBase.h"

namespace Vorlix::Proc {

namespace {

class OneFrameStream final : public StreamBase<IStreamOneFrameVideo, IDataVideo>
{
public:
    explicit OneFrameStream(RefPtr<IDataVideo> frame)
        : m_frame(std::move(frame))
    {
        RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
        const Conf::FrameInfo info = m_frame->GetFrameInfo();
        codec->InitByFrameAspect(info.width, info.height, info.aspectX, info.aspectY);
        codec->SetPixelFormat(m_frame->GetPixelFormat());
        m_codec = codec;
    }

    void Configure(const SettingsStreamOneFrame& settings) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_mode = settings.mode;
    }
    RefPtr<const IDataVideo> GetFrame() const override { return m_frame; }

    long long GetDuration() const override { return m_frame->GetDuration(); }
    long long GetPosition() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_served ? m_frame->GetTimeStamp() + m_frame->GetDuration() : m_frame->GetTimeStamp();
    }
    void RequestSeek(long long, const RefPtr<IStream>&) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_seekPending = true;
    }
    void DoSeek() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_seekPending)
            m_served = false;
        m_seekPending = false;
    }
    void ReleaseInternalData() override { }
    RefPtr<IDataVideo> Read() override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_served)
            return nullptr;
        m_served = true;
        countRead();
        return FrameView::Create(m_frame);
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_codec; }

private:
    RefPtr<IDataVideo> m_frame;
    RefPtr<const Conf::IFormatCodecVideo> m_codec;
    int m_mode = 0;
    bool m_served = false;
    bool m_seekPending = false;
};

} // namespace

RefPtr<IStreamOneFrameVideo> StreamOneFrameVideo::Create(const RefPtr<IDataVideo>& frame)
{
    if (!frame)
        VORLIX_THROW(InvalidArgumentException, "One-frame stream without a frame");
    return new OneFrameStream(frame);
}

} // namespace Vorlix::Proc
