#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <corebase/NotNull.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>

#include "Capture/CaptureGraphBuilder/ICaptureGraphBuilder.h"
#include "Capture/MediaCreator.h"

namespace Vorlix::Tarnwell {

class AbstractCaptureGraphBuilder : public virtual ICaptureGraphBuilder
{
public:
    void Cleanup() override;
    std::vector<SP<ICaptureSource>> GetCaptureSourceList() const override { return m_sources; }
    std::vector<RefPtr<Proc::IStreamProcessor>> GetStreamProcessorList() const override { return m_processors; }

protected:
    // Throws std::logic_error "Empty providers list!" or "Device type is not specified!".
    static void ValidateProviders(const std::vector<Provider>& providers);
    // Video inputs and audio inputs in list order; inputs of neither kind are left out.
    static void SplitProviders(
        const std::vector<Provider>& providers, std::vector<Provider>& video, std::vector<Provider>& audio);
    void AddCaptureSource(const SP<ICaptureSource>& source) { m_sources.push_back(source); }
    void AddStreamProcessor(const RefPtr<Proc::IStreamProcessor>& processor) { m_processors.push_back(processor); }
    void RegisterMedia(const std::vector<MediaCreator::Media>& media, Proc::IProcessingEvents* events);
    void CreateAndRegisterStreamProcessor(const std::vector<RefPtr<Proc::IEncodedStream>>& streams,
        const RefPtr<Proc::IMuxer>& muxer, Proc::IProcessingEvents* events);
    // Validation, an empty start, then the builder's grouping.
    void Build(const Context& context, const std::function<void()>& createStreams);

private:
    std::vector<SP<ICaptureSource>> m_sources;
    std::vector<RefPtr<Proc::IStreamProcessor>> m_processors;
};

// Everything into one file, group "primary": two videos as picture-in-picture, two audios mixed.
class MixStreamCaptureGraphBuilder : public AbstractCaptureGraphBuilder
{
public:
    explicit MixStreamCaptureGraphBuilder(const std::shared_ptr<MediaCreator>& creator);
    void BuildCaptureGraph(const Context& context) override;

private:
    NotNull<std::shared_ptr<MediaCreator>> m_creator;
};

// Where the hardware of inputs sits, for telling a web camera's own microphone.
struct DeviceTopology
{
    // The kernel's device tree ("/sys"; tests give a fixture).
    std::string sysfsRoot = "/sys";
    // The sysfs path of an audio input below the root, empty when unknown; unset asks the audio layer.
    std::function<std::string(const std::string& uid)> audioSysfsPath;
};

// "primary" (first video, system audio), "pip" (second video and, for a web camera, its own
// microphone), "other" (every other microphone). Without a video input the system audio makes
// "primary" and the microphones "other".
class TwxStreamCaptureGraphBuilder : public AbstractCaptureGraphBuilder
{
public:
    explicit TwxStreamCaptureGraphBuilder(const std::shared_ptr<MediaCreator>& creator, DeviceTopology topology = {});
    void BuildCaptureGraph(const Context& context) override;

    // Whether the microphone is the web camera's own: by name, by the fields of the microphone's
    // uid, or by a USB device both hang below.
    static bool IsMicrophoneFromWebcam(
        const Provider& microphone, const Provider& camera, const DeviceTopology& topology = {});

private:
    NotNull<std::shared_ptr<MediaCreator>> m_creator;
    DeviceTopology m_topology;
};

// One file per input, group "".
class SeparateStreamCaptureGraphBuilder : public AbstractCaptureGraphBuilder
{
public:
    explicit SeparateStreamCaptureGraphBuilder(const std::shared_ptr<MediaCreator>& creator);
    void BuildCaptureGraph(const Context& context) override;

private:
    NotNull<std::shared_ptr<MediaCreator>> m_creator;
};

class CaptureGraphBuilderFactory : public ICaptureGraphBuilderFactory
{
public:
    CaptureGraphBuilderFactory(const std::shared_ptr<CaptureGeneralSettings>& generalSettings,
        const std::shared_ptr<IMuxerFactory>& muxerFactory, const std::shared_ptr<IEncoderFactory>& encoderFactory,
        const std::shared_ptr<ICaptureSourceFactory>& captureSourceFactory);

    // The camera-separated builder for SeparateStreams, the mixed one otherwise; a new one each call.
    std::shared_ptr<ICaptureGraphBuilder> CreateGraphBuilder() override;
    std::shared_ptr<ICaptureGraphBuilder> CreateMixedGraphBuilder();
    std::shared_ptr<ICaptureGraphBuilder> CreateTwxGraphBuilder();
    std::shared_ptr<ICaptureGraphBuilder> CreateSeparateGraphBuilder();

    const std::shared_ptr<MediaCreator>& GetMediaCreator() const { return m_creator.get(); }
    // For the camera-separated builders made from now on.
    void SetDeviceTopology(DeviceTopology topology) { m_topology = std::move(topology); }

private:
    NotNull<std::shared_ptr<CaptureGeneralSettings>> m_generalSettings;
    NotNull<std::shared_ptr<MediaCreator>> m_creator;
    DeviceTopology m_topology;
};

} // namespace Vorlix::Tarnwell
