#pragma once

#include <memory>
#include <string>
#include <vector>

#include <TWIntegration/FormatFile.h>
#include <corebase/IoPath.h>
#include <corebase/NotNull.h>
#include <mediahub/ExportServices.h>

#include "Capture/CaptureSettings.h"
#include "Capture/CaptureSource/ICaptureSourceFactory.h"
#include "Capture/EncoderFactory.h"
#include "Capture/IProject.h"
#include "Capture/Provider.h"
#include "MuxerFactory/IMuxerFactory.h"

namespace Vorlix::Tarnwell {

// Turns groups of capture inputs into output files: sources, resizing and mixing, encoders, the
// stream descriptions and one muxer per file. Shared by the builders of one factory; calls must not
// overlap.
class MediaCreator
{
public:
    // One output file.
    struct Media
    {
        ioPath path;
        std::vector<SP<ICaptureSource>> sources;
        std::vector<RefPtr<Proc::IEncodedStream>> streams;
        RefPtr<Proc::IMuxer> muxer;
        std::vector<FormatFile::StreamInfo> streamInfos;
    };

    MediaCreator(const std::shared_ptr<IMuxerFactory>& muxerFactory,
        const std::shared_ptr<IEncoderFactory>& encoderFactory,
        const std::shared_ptr<ICaptureSourceFactory>& captureSourceFactory);

    // Adds the group's video and audio to the records whose paths the project gives, appending
    // records for new paths. Three or more inputs of a kind make no stream of that kind.
    void CreateMedia(std::vector<Media>& media, IProject& project, const std::string& name,
        const std::vector<Provider>& video, const std::vector<Provider>& audio,
        const ICaptureSourceFactory::Context& context);
    // One muxer per record, with the capture metadata of its descriptions.
    void CreateMuxers(std::vector<Media>& media) const;

    // `frameSizeId` 0 full, 1 half, 2 quarter size of `scale` times the stream's size; a picture
    // under 16 pixels either way stays as it is.
    SP<Proc::IStreamVideo> ApplyResizeFilter(
        const SP<Proc::IStreamVideo>& stream, FrameSizeId id, double scale, ResizeMethod method) const;
    // Resized to the frame size first when the settings ask for it.
    SP<Proc::IStreamVideo> PrepareMainStream(const SP<Proc::IStreamVideo>& stream) const;

    // The output size of a resize (width, height), as ApplyResizeFilter computes it; (0, 0) means
    // the stream stays unscaled.
    static std::pair<int, int> ResizedSize(int width, int height, FrameSizeId id, double scale);

private:
    void AddStreamInfo(const std::string& name, const std::vector<Provider>& providers);
    void CreateSingleVideoStream(const Provider& provider);
    void CreateDoubleVideoStream(const Provider& main, const Provider& pip);
    void CreateSingleAudioStream(const Provider& provider);
    void CreateDoubleAudioStream(const Provider& first, const Provider& second);
    Media& CurrentRecord(std::vector<Media>& media, const ioPath& path);
    const CaptureSettings& Settings() const { return m_context->settings; }
    IEncoderFactory::VideoEncoderContext EncoderContext() const;

    NotNull<std::shared_ptr<IMuxerFactory>> m_muxerFactory;
    NotNull<std::shared_ptr<IEncoderFactory>> m_encoderFactory;
    NotNull<std::shared_ptr<ICaptureSourceFactory>> m_captureSourceFactory;
    Media* m_current = nullptr;
    const ICaptureSourceFactory::Context* m_context = nullptr;
};

} // namespace Vorlix::Tarnwell
