#pragma once

#include <string>

#include "RawStream.h"
#include "StreamBase.h"

namespace Vorlix::Proc {

// What the decoders of both kinds share: each opens the file on its own when first read or
// sought, and again after ReleaseInternalData, going on where it was; the decoder, the packet loop
// and the deferred seek. Data are stamped from the stream's start. The decoders differ in how a
// decoded frame becomes their data: sound is converted and trimmed to the seek target, pictures
// before the target are dropped whole.
template <class Interface, class Data> class DecoderBase : public StreamBase<Interface, Data>
{
public:
    ~DecoderBase() override;

    long long GetDuration() const override;
    long long GetPosition() override;
    void RequestSeek(long long time, const RefPtr<IStream>& context) override;
    void DoSeek() override;
    void ReleaseInternalData() override;

protected:
    // `kind` names the stream in messages: "audio" or "video".
    DecoderBase(RefPtr<RawStream> raw, std::string kind);

    // Throws ProcessingError when there is no decoder or it does not open.
    void openDecoder();
    void ensureOpen();
    // Settings of a decoder before it opens, and a check of it once open.
    virtual void configure(AVCodecContext&) { }
    virtual void validate(const AVCodecContext&) { }
    // Sets the file and decoder to read from `target`; the decoders add what they keep of a seek.
    virtual void seekTo(long long target);
    // Seeks what is due and opens what is closed; false once the stream has ended.
    bool prepareRead();
    // The next decoded frame in m_frame; false at the end of the stream.
    bool receive();
    // No more to read: the position stands at the end.
    void ended();

    RefPtr<RawStream> m_raw;
    Av::FormatContextPtr m_format;
    Av::CodecContextPtr m_decoder;
    Av::PacketPtr m_packet;
    Av::FramePtr m_frame;
    long long m_position = 0;
    long long m_pendingSeek = Av::NoTime;
    bool m_draining = false;
    bool m_ended = false;

private:
    std::string m_kind;
};

} // namespace Vorlix::Proc
