#pragma once

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <TWIntegration/FormatFile.h>

#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "Capture/CaptureSource/ICaptureSourceFactory.h"
#include "SyntheticSources.h"

namespace Vorlix::Tarnwell::Testing {

// Source chains over synthetic inputs, built as the system's factory builds screen and audio chains.
// Web cameras and screens alike give bar frames of the provider's area; audio inputs give tones.
class SyntheticSourceFactory : public ICaptureSourceFactory
{
public:
    SP<IAudioCaptureSource> CreateAudioCaptureSource(const Provider& provider, const Context& context) override
    {
        created.push_back(provider.uid);
        SP<Synthetic::ToneGenerator> tone(new Synthetic::ToneGenerator(context.clock, {}));
        tone->SetSettings(context.settings, provider);
        SP<IAudioCaptureSource> audio(new CaptureSourceCutter<IAudioCaptureSource>(tone, context.clock));
        return new CaptureSourceQueue<IAudioCaptureSource>(audio, INT_MAX);
    }

    SP<IBrightloomSource> CreateVideoCaptureSource(const Provider& provider, const Context& context) override
    {
        created.push_back(provider.uid);
        Synthetic::FrameGenerator::Options options;
        options.width = static_cast<unsigned>(provider.captureArea.width());
        options.height = static_cast<unsigned>(provider.captureArea.height());
        options.fps = context.settings.video.frameRate;
        SP<Synthetic::FrameGenerator> frames(new Synthetic::FrameGenerator(context.clock, options));
        frames->SetSettings(context.settings, provider);
        SP<IBrightloomSource> video(new CaptureSourceDurationCorrector<IBrightloomSource>(frames));
        video = new CaptureSourceCutter<IBrightloomSource>(video, context.clock);
        video = new CaptureSourceQueue<IBrightloomSource>(video, static_cast<int>(options.fps));
        return new CaptureSourceDurationCorrector<IBrightloomSource>(video);
    }

    // Uids of the inputs asked for, in order.
    std::vector<std::string> created;
};

inline Provider screenProvider(const std::string& uid, int width, int height)
{
    Provider provider(QRect(0, 0, width, height));
    provider.uid = uid;
    provider.name = uid;
    return provider;
}

inline Provider cameraProvider(const std::string& uid, const std::string& name, int width = 320, int height = 240)
{
    Provider provider;
    provider.type = DeviceType::WebCamera;
    provider.uid = uid;
    provider.name = name;
    provider.captureArea = QRect(0, 0, width, height);
    return provider;
}

inline Provider audioProvider(DeviceTypeId type, const std::string& uid, const std::string& name)
{
    Provider provider;
    provider.type = type;
    provider.uid = uid;
    provider.name = name;
    return provider;
}

// The capture metadata of a file with the screen "screen" and the system audio "System audio".
inline std::string screenAndSoundMetadata()
{
    FormatFile::StreamInfo video;
    video.type = FormatFile::StreamInfo::Video;
    video.group = "primary";
    video.name = "screen";
    FormatFile::StreamInfo audio;
    audio.type = FormatFile::StreamInfo::Audio;
    audio.group = "primary";
    audio.name = "System audio";
    return FormatFile::GenerateMetadata({video, audio});
}

// The output of a command, empty when it fails.
inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

// Single-quoted for the shell.
inline std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace Vorlix::Tarnwell::Testing
