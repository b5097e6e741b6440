#pragma once
// Encoders of the export road (private to the media layer).

#include <atomic>
#include <vector>

#include <mediahub/ExportServices.h>

#include "AvCommon.h"

struct SwsContext;
struct SwrContext;
struct AVAudioFifo;
struct AVDictionary;

namespace Vorlix::Proc::Export {

// An encoder over a decoded stream. The processor opens it, then pumps it until it is drained; all on
// the processor's thread.
class Encoder : public RefCountImpl<IEncodedStream>
{
public:
    ~Encoder() override;

    Core::Property GetSettings() const override { return m_settings; }

    // Reads the first data and opens the codec; the global-header flag comes from the settings.
    virtual void open() = 0;
    // One step: reads one unit of input and appends the packets it gave (time base of context()).
    // False once the input and the codec are drained.
    virtual bool pump(std::vector<Av::PacketPtr>& packets) = 0;
    // Microseconds of output written so far.
    virtual long long position() const = 0;
    virtual long long duration() const = 0;
    virtual void terminate() = 0;

    AVCodecContext* context() const { return m_context.get(); }
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }

protected:
    explicit Encoder(Core::Property settings);
    // Opens the codec with the rate control and options of the settings.
    void openCodec(const AVCodec* codec);
    // The options of TAG_CODEC_OPTIONS_ENCODE, before the codec opens.
    void applyEncodeOptions(const Core::Property& encode, AVDictionary** options);
    // Sends a frame (null to drain) and collects what comes out; false once the codec is drained.
    bool encode(const AVFrame* frame, std::vector<Av::PacketPtr>& packets);
    bool stopping() const { return m_stop && m_stop->load(); }

    Core::Property m_settings;
    Av::CodecContextPtr m_context;
    const std::atomic<bool>* m_stop = nullptr;
};

// The encoder of a codec id or encoder name of the settings for the media type: null when none exists, or
// ProcessingError from findEncoder.
const AVCodec* lookupEncoder(const Core::Property& settings, AVMediaType type);
const AVCodec* findEncoder(const Core::Property& settings, AVMediaType type);

RefPtr<Encoder> createVideoEncoder(const RefPtr<IStreamVideo>& stream, const Core::Property& settings);
RefPtr<Encoder> createAudioEncoder(const RefPtr<IStreamAudio>& stream, const Core::Property& settings);

} // namespace Vorlix::Proc::Export
