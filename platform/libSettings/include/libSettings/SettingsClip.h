#pragma once

#include <climits>

#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// A window [start, end) of a stream in microseconds, rebased to 0. `mark` and `flag` are carried
// for the caller (INT64_MIN and false by default).
class SettingsFilterCutController : public SettingsBase<SettingsFilterCutController, 0x0301>
{
public:
    SettingsFilterCutController() = default;
    SettingsFilterCutController(long long start, long long end, long long mark, bool flag)
        : start(start)
        , end(end)
        , mark(mark)
        , flag(flag)
    { }
    bool IsEqualTo(const Settings& other) const override;

    long long start = 0;
    long long end = 0;
    long long mark = LLONG_MIN;
    bool flag = false;
};

// Plays a stream `speedUp` times as fast (2.0 halves its length).
class SettingsFilterSpeedUp : public SettingsBase<SettingsFilterSpeedUp, 0x0302>
{
public:
    void SetSpeedUp(double factor) { speedUp = factor; }
    double GetSpeedUp() const { return speedUp; }
    bool IsEqualTo(const Settings& other) const override;

    double speedUp = 1.0;
};

// Plays a stream backwards when `reverse` is set; `value` is carried for the caller.
class SettingsFilterReverse : public SettingsBase<SettingsFilterReverse, 0x0303>
{
public:
    SettingsFilterReverse() = default;
    SettingsFilterReverse(bool reverse, unsigned value)
        : reverse(reverse)
        , value(value)
    { }
    bool IsEqualTo(const Settings& other) const override;

    bool reverse = true;
    unsigned value = 0x80000000u;
};

// Multiplies the samples by `gain`; with `normalize` the stream is first brought to a peak of full
// scale.
class SettingsFilterAudioVolume : public SettingsBase<SettingsFilterAudioVolume, 0x0304>
{
public:
    SettingsFilterAudioVolume() = default;
    SettingsFilterAudioVolume(double gain, bool normalize)
        : gain(gain)
        , normalize(normalize)
    { }
    bool IsEqualTo(const Settings& other) const override;

    double gain = 1.0;
    bool normalize = false;
};

// The picture's opacity follows the effect's progress (0 transparent, 1 unchanged).
class SettingsEffectVideoAlphaEnvelope : public SettingsBase<SettingsEffectVideoAlphaEnvelope, 0x0312>
{
};

// The level of the samples follows the effect's progress (a gain, 1 unchanged).
class SettingsEffectAudioVolumeEnvelope : public SettingsBase<SettingsEffectAudioVolumeEnvelope, 0x0313>
{
};

// Hands frames to the picture processor (OGL) and back to memory; the pictures are unchanged.
class SettingsFrameUploader : public SettingsBase<SettingsFrameUploader, 0x0314>
{
};

} // namespace Vorlix::Proc
