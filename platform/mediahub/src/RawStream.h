#pragma once

#include <memory>
#include <string>

#include <procbase/IStreamRaw.h>

#include "AvCommon.h"

namespace Vorlix::Proc {

// What a decoder needs to read one stream of a file on its own.
struct RawStreamInfo
{
    std::string path;
    int index = -1;
    int mediaType = IStreamRaw::MediaOther;
    std::shared_ptr<AVCodecParameters> parameters;
    AVRational timeBase {1, AV_TIME_BASE};
    int64_t startTime = 0; // in timeBase; the stream's time 0
    long long duration = 0; // microseconds
    AVRational frameRate {0, 1};
    bool isImage = false;
    // The container declares all its streams in its header: reopening needs no probing.
    bool headerStreams = false;
};

// One stream of an opened file: its description. It reads nothing itself.
class RawStream final : public RefCountImpl<IStreamRaw>
{
public:
    RawStream(RawStreamInfo info, RefPtr<const Conf::IFormatCodec> codec)
        : m_info(std::move(info))
        , m_codec(std::move(codec))
    { }

    const RawStreamInfo& info() const { return m_info; }

    int GetMediaType() const override { return m_info.mediaType; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodec() const override { return m_codec; }
    int GetIndex() const override { return m_info.index; }
    long long GetDuration() const override { return m_info.duration; }
    long long GetPosition() override { return 0; }
    RefPtr<IData> ReadStream() override { return nullptr; }
    void RequestSeek(long long, const RefPtr<IStream>&) override { }
    void DoSeek() override { }
    void ReleaseInternalData() override { }
    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    bool GetSeekResult() override { return true; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_codec; }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }

private:
    RawStreamInfo m_info;
    RefPtr<const Conf::IFormatCodec> m_codec;
};

} // namespace Vorlix::Proc
