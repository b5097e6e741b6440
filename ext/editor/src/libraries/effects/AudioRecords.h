#pragma once

#include "Effect/AudioFilter.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>
#include <deque>

// The voice effects of the audio catalogue. Each sets its own type id, shares one group id with the
// others and archives its fields after the base body; the processing settings interpret the values.
// Nothing here checks a range: a damaged archive is stored as read.
namespace Effect {

#define KW_AUDIO_RECORD(Class, typeId)                                                                                 \
public:                                                                                                                \
    SERIALIZE_RECORD(Class);                                                                                           \
    static constexpr uint32_t TYPE_ID = typeId;                                                                        \
    static constexpr uint32_t UNIQUE_ID = VOICE_EFFECTS;                                                               \
    static Serialize::Registrator s_registrator

// The group id of every voice effect: a clip has at most one of them.
constexpr uint32_t VOICE_EFFECTS = 32772;

// A band pass with crackle and noise on top.
class AudioRadio : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioRadio, 52);

public:
    int32_t gainUp = 0; // inside the band
    int32_t gainDown = 0; // outside the band
    int32_t lBound = 20; // Hz
    int32_t rBound = 20000; // Hz
    int32_t crackleP = 8;
    double noise = 0.05;
};

class AudioEcho : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioEcho, 48);

public:
    // One repetition of the input; lives only in an echo's list.
    class Echo : public Serialize::ISerializable
    {
    public:
        Echo();
        Echo(int32_t delay, double decay);
        Echo(Echo const& other);
        Echo& operator=(Echo const& other);
        ~Echo() override;

        SERIALIZE_RECORD_OPERATIONS;

        template <class Archive> void InteractionWithArchive(Archive& archive);

        int32_t delay = 0;
        double decay = 0.5;
    };

    // Appends one echo at the end of the list.
    void Add(int delay, double decay);

    double gainIn = 1.0;
    double gainOut = 1.0;
    std::deque<Echo> echos; // in list order
};

class AudioReverberation : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioReverberation, 49);

public:
    // One delayed, modulated voice; lives only in a reverberation's list.
    class Voice : public Serialize::ISerializable
    {
    public:
        Voice();
        Voice(int32_t delay, double decay, double speed, double depth);
        Voice(Voice const& other);
        Voice& operator=(Voice const& other);
        ~Voice() override;

        SERIALIZE_RECORD_OPERATIONS;

        template <class Archive> void InteractionWithArchive(Archive& archive);

        int32_t delay = 0;
        double decay = 0.0;
        double speed = 0.0;
        double depth = 0.0;
    };

    // 1, 2 and 3 name voice sets of their own; every other value the default set.
    using Preset = int32_t;

    // Replaces the gains and voices with those of `preset`. Defined with the preset tables.
    void makePreset(Preset preset);

    double gainIn = 0.6;
    double gainOut = 0.4;
    std::deque<Voice> voices; // in list order
};

// A band emphasis around a centre frequency.
class AudioMuffle : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioMuffle, 50);

public:
    int32_t gainUp = 10; // at the centre
    int32_t gainDown = 50; // far from the centre
    int32_t mean = 1000; // Hz
    double dispersion = 1.0;
};

// A band pass.
class AudioPhone : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioPhone, 51);

public:
    int32_t gainUp = 10; // inside the band
    int32_t gainDown = 50; // outside the band
    int32_t lBound = 100; // Hz
    int32_t rBound = 1500; // Hz
};

class AudioPitch : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioPitch, 53);

public:
    double pitch = 1.0; // below 1 raises the voice
};

class AudioRobot : public AudioFilter, public virtual Serialize::ISerializable
{
    KW_AUDIO_RECORD(AudioRobot, 54);

public:
    double level = 1.0;
    double pitch = 1.0;
};

#undef KW_AUDIO_RECORD

} // namespace Effect
