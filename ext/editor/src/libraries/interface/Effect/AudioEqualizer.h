#pragma once

#include "Effect/AudioFilter.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>
#include <deque>

namespace Effect {

// The equalizer panel's bands over the clip's sound.
class AudioEqualizer : public AudioFilter, public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(AudioEqualizer);

    static constexpr uint32_t TYPE_ID = 62;

    // One band: its centre frequency in hertz and its gain in decibels. Lives only in an
    // equalizer's band list, so it has no creator of its own.
    class BandEq : public Serialize::ISerializable
    {
    public:
        BandEq();
        BandEq(int32_t centralFrequency, double gain);
        BandEq(BandEq const& other);
        BandEq& operator=(BandEq const& other);
        ~BandEq() override;

        SERIALIZE_RECORD_OPERATIONS;

        template <class Archive> void InteractionWithArchive(Archive& archive);

        int32_t centralFrequency = 0;
        double gain = 0.0;
    };

    // The panel's list, in its order; the stored value may lie outside it.
    enum Preset : int32_t {
        Custom = 0,
        Flat,
        VoiceEnhance,
        MusicEnhance,
        Loudness,
        HumReduction,
        BassBoost,
        BassReduce,
        TrebleBoost,
        TrebleReduce,
        Acoustic,
        Classical,
        Dance,
        Deep,
        Electronic,
        HipHop,
        Jazz,
        Latin,
        Lounge,
        Piano,
        Pop,
        RNB,
        Rock,
        SmallSpeakers,
    };

    // A default equalizer holding the ten bands of `preset` (none for a value outside the list),
    // with `preset` kept as given. Defined with the preset tables.
    static AudioEqualizer makePreset(Preset preset);

    std::deque<BandEq> multiband; // in list order
    int32_t preset = Flat; // a Preset

    static Serialize::Registrator s_registrator;
};

} // namespace Effect
