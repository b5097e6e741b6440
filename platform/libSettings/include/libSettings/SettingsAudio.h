#pragma once

#include <vector>

#include <libSettings/Settings.h>

namespace Vorlix::Proc {

// The catalogue's voice effects. They run as stream filters over a clip's sound: every output keeps the
// input's length, sample description and time stamps. Values are stored as given; the processing keeps
// what it uses in a safe range (said per class), so no stored value makes the sound non-finite. Of a
// list of echoes, voices or bands the first 64 that can be heard are used.

// A set of peaking bands, each an octave wide, centred on `frequency` hertz and raising (gain > 0) or
// lowering (gain < 0) the sound there by `gain` decibels. Gains are used within [-60, 60] dB; a
// non-finite gain counts as 0 dB, and bands at 0 Hz or less or at or above half the sampling rate are
// left out. The muffle, telephone and equalizer effects all speak through it.
class SettingsAudioEqualizer : public SettingsBase<SettingsAudioEqualizer, 0x0601>
{
public:
    struct BandEq
    {
        int frequency = 0; // hertz
        double gain = 0; // decibels
    };

    void AddBand(int frequency, double gain) { bands.push_back({frequency, gain}); }
    const std::vector<BandEq>& GetBands() const { return bands; }
    void ClearBands() { bands.clear(); }
    // Same number of bands, in order: equal frequencies, gains within 0.001.
    bool IsEqualTo(const Settings& other) const override;

    std::vector<BandEq> bands;
};

// An old receiver: the equalizer's bands, then `crackle` clicks per second (at places fixed by the
// clip's own time, so every playback of a moment crackles alike; used within [0, 1000]) and white noise
// of amplitude `noise` (a fraction of full scale, used within [0, 1]).
class SettingsAudioRadio : public SettingsBase<SettingsAudioRadio, 0x0602>
{
public:
    void SetEqualizer(const SettingsAudioEqualizer& value) { equalizer = value; }
    void SetCrackle(int value) { crackle = value; }
    void SetNoise(double value) { noise = value; }
    const SettingsAudioEqualizer& GetEqualizer() const { return equalizer; }
    SettingsAudioEqualizer& GetEqualizer() { return equalizer; }
    int GetCrackle() const { return crackle; }
    double GetNoise() const { return noise; }

    SettingsAudioEqualizer equalizer;
    int crackle = 8;
    double noise = 0.05;
};

// Repeats of the sound: each echo is the input `delay` milliseconds later, scaled by `decay`. The input
// is scaled by `gainIn` before and the sum by `gainOut` after. Delays are used within [1, 90000] ms,
// decays within (0, 1] (an echo of decay 0 or less, or non-finite, is silent and left out), gains
// within [0, 1] (non-finite: 1). Without echoes the sound passes unchanged.
class SettingsAudioEcho : public SettingsBase<SettingsAudioEcho, 0x0603>
{
public:
    struct Echo
    {
        int delay = 0; // milliseconds
        double decay = 0;
    };

    void AddEcho(int delay, double decay) { echos.push_back({delay, decay}); }
    const std::vector<Echo>& GetEchos() const { return echos; }
    void SetGainIn(double value) { gainIn = value; }
    void SetGainOut(double value) { gainOut = value; }
    double GetGainIn() const { return gainIn; }
    double GetGainOut() const { return gainOut; }
    // Same echoes in order (delays equal, decays within 0.001) and gains within 0.001.
    bool IsEqualTo(const Settings& other) const override;

    std::vector<Echo> echos;
    double gainIn = 1.0;
    double gainOut = 1.0;
};

// A chorus: each voice is a copy of the input `delay` ms late, scaled by `decay`, whose delay swings
// by up to `depth` ms `speed` times a second. Gains as for the echo. Used within: delay [1, 10000] ms,
// decay (0, 1] (others silent, left out), speed [0.1, 20] Hz, depth [0, delay] ms and at most 100 ms.
// Without voices the sound passes unchanged.
class SettingsAudioReverberation : public SettingsBase<SettingsAudioReverberation, 0x0604>
{
public:
    struct Voice
    {
        int delay = 0; // milliseconds
        double decay = 0;
        double speed = 0; // hertz
        double depth = 0; // milliseconds
    };

    void AddVoice(int delay, double decay, double speed, double depth)
    {
        voices.push_back({delay, decay, speed, depth});
    }
    const std::vector<Voice>& GetVoices() const { return voices; }
    void SetGainIn(double value) { gainIn = value; }
    void SetGainOut(double value) { gainOut = value; }
    double GetGainIn() const { return gainIn; }
    double GetGainOut() const { return gainOut; }

    std::vector<Voice> voices;
    double gainIn = 1.0;
    double gainOut = 1.0;
};

// Shifts the voice without changing the tempo: frequencies are divided by `pitch`, so a pitch below 1
// raises the voice (0.8 moves 440 Hz to 550 Hz) and above 1 lowers it. Used within [0.25, 4]; 1, 0 or
// less, or non-finite leave the sound unchanged.
class SettingsAudioPitch : public SettingsBase<SettingsAudioPitch, 0x0605>
{
public:
    SettingsAudioPitch() = default;
    explicit SettingsAudioPitch(double pitch)
        : pitch(pitch)
    { }
    void SetPitch(double value) { pitch = value; }
    double GetPitch() const { return pitch; }

    double pitch = 1.0;
};

// A machine voice: the sound with its phases flattened (a buzzing, toneless voice), shifted as by
// SettingsAudioPitch's `pitch`, mixed with the dry sound: `level` 0 is all dry, 1 all robot (used
// within [0, 1]; non-finite: 1).
class SettingsAudioRobot : public SettingsBase<SettingsAudioRobot, 0x0606>
{
public:
    void SetLevel(double value) { level = value; }
    void SetPitch(double value) { pitch = value; }
    double GetLevel() const { return level; }
    double GetPitch() const { return pitch; }

    double level = 1.0;
    double pitch = 1.0;
};

// Removes steady background noise: `level` is the most the noise is lowered, in decibels, negative
// (-29 is a moderate cleaning, -59 a strong one). Used within [-100, 0]; 0 or more leaves the sound
// unchanged.
class SettingsAudioNoiseSuppress : public SettingsBase<SettingsAudioNoiseSuppress, 0x0607>
{
public:
    SettingsAudioNoiseSuppress() = default;
    explicit SettingsAudioNoiseSuppress(int level)
        : level(level)
    { }
    void SetLevel(int value) { level = value; }
    int GetLevel() const { return level; }
    bool IsEqualTo(const Settings& other) const override;

    int level = 0;
};

} // namespace Vorlix::Proc
