#pragma once

#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// Deinterlacing. mode 0: one frame per frame; only 1: only frames marked interlaced are changed.
class SettingsDeinterlace : public SettingsBase<SettingsDeinterlace, 0x0201>
{
public:
    SettingsDeinterlace() = default;
    SettingsDeinterlace(int mode, int only)
        : mode(mode)
        , only(only)
    { }
    bool IsEqualTo(const Settings& other) const override;

    int mode = 0;
    int only = 1;
};

// Cuts a stream at `duration` microseconds.
class SettingsFilterDurationTrimmer : public SettingsBase<SettingsFilterDurationTrimmer, 0x0202>
{
public:
    SettingsFilterDurationTrimmer() = default;
    explicit SettingsFilterDurationTrimmer(long long duration)
        : duration(duration)
    { }
    bool IsEqualTo(const Settings& other) const override;

    long long duration = 0;
};

// Configures a one-frame stream. mode 1: the frame lasts to the end of the stream.
class SettingsStreamOneFrame : public SettingsBase<SettingsStreamOneFrame, 0x0203>
{
public:
    SettingsStreamOneFrame() = default;
    explicit SettingsStreamOneFrame(int mode)
        : mode(mode)
    { }

    int mode = 0;
};

// A constant frame rate num/den, kept reduced.
class SettingsFilterFrameRate : public SettingsBase<SettingsFilterFrameRate, 0x0204>
{
public:
    SettingsFilterFrameRate() = default;
    SettingsFilterFrameRate(long long numerator, long long denominator);
    bool IsEqualTo(const Settings& other) const override;

    long long numerator = 25;
    long long denominator = 1;
};

// Silence of a duration in buffers of samplesPerBuffer samples; `reserved` is unused.
class SettingsAudioGenerator : public SettingsBase<SettingsAudioGenerator, 0x0205>
{
public:
    SettingsAudioGenerator() = default;
    SettingsAudioGenerator(long long duration, int samplesPerBuffer, long long reserved, int sampleRate,
        int sampleFormat, int channelLayout)
        : duration(duration)
        , samplesPerBuffer(samplesPerBuffer)
        , reserved(reserved)
        , sampleRate(sampleRate)
        , sampleFormat(sampleFormat)
        , channelLayout(channelLayout)
    { }

    long long duration = 0;
    int samplesPerBuffer = 0;
    long long reserved = 0;
    int sampleRate = 44100;
    int sampleFormat = 1;
    int channelLayout = 2;
};

// Hands audio out in pieces of `pieceDuration` microseconds, each planar.
class SettingsFilterAudioRechunker : public SettingsBase<SettingsFilterAudioRechunker, 0x0206>
{
public:
    SettingsFilterAudioRechunker() = default;
    explicit SettingsFilterAudioRechunker(long long pieceDuration)
        : pieceDuration(pieceDuration)
    { }
    bool IsEqualTo(const Settings& other) const override;

    long long pieceDuration = 5000;
};

} // namespace Vorlix::Proc
