#include "AudioRecords.h"

#include "Serialize/Archive.h"

namespace Effect {

// Archive visits: the base body under "BaseOfObject", then the own fields in archive order.

Serialize::Registrator AudioRadio::s_registrator("Effect::AudioRadio", new AudioRadio::Creator);
Serialize::Registrator AudioEcho::s_registrator("Effect::AudioEcho", new AudioEcho::Creator);
Serialize::Registrator AudioReverberation::s_registrator("Effect::AudioReverberation", new AudioReverberation::Creator);
Serialize::Registrator AudioMuffle::s_registrator("Effect::AudioMuffle", new AudioMuffle::Creator);
Serialize::Registrator AudioPhone::s_registrator("Effect::AudioPhone", new AudioPhone::Creator);
Serialize::Registrator AudioPitch::s_registrator("Effect::AudioPitch", new AudioPitch::Creator);
Serialize::Registrator AudioRobot::s_registrator("Effect::AudioRobot", new AudioRobot::Creator);

#define KW_AUDIO_RECORD_SPECIALS(Class, kindTag)                                                                       \
    Class::Class()                                                                                                     \
    {                                                                                                                  \
        id = TYPE_ID;                                                                                                  \
        uniqueId = UNIQUE_ID;                                                                                          \
        tag = kindTag;                                                                                                 \
    }                                                                                                                  \
    Class::Class(Class const& other) = default;                                                                        \
    Class& Class::operator=(Class const& other) = default;                                                             \
    Class::~Class() = default

KW_AUDIO_RECORD_SPECIALS(AudioRadio, "effect_radio");

template <class Archive> void AudioRadio::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "gainUp", gainUp);
    Serialize::field(archive, "gainDown", gainDown);
    Serialize::field(archive, "lBound", lBound);
    Serialize::field(archive, "rBound", rBound);
    Serialize::field(archive, "crackleP", crackleP);
    Serialize::field(archive, "noise", noise);
}

SERIALIZE_RECORD_DEFINITIONS(AudioRadio, "Effect::AudioRadio")

AudioEcho::Echo::Echo() = default;

AudioEcho::Echo::Echo(int32_t delay, double decay)
    : delay(delay)
    , decay(decay)
{ }

AudioEcho::Echo::Echo(Echo const& other) = default;

AudioEcho::Echo& AudioEcho::Echo::operator=(Echo const& other) = default;

AudioEcho::Echo::~Echo() = default;

template <class Archive> void AudioEcho::Echo::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "delay", delay);
    Serialize::field(archive, "decay", decay);
}

SERIALIZE_RECORD_DEFINITIONS(AudioEcho::Echo, "Effect::AudioEcho::Echo")

KW_AUDIO_RECORD_SPECIALS(AudioEcho, "effect_echo");

void AudioEcho::Add(int delay, double decay)
{
    echos.emplace_back(delay, decay);
}

template <class Archive> void AudioEcho::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "gainIn", gainIn);
    Serialize::field(archive, "gainOut", gainOut);
    Serialize::field(archive, "echos", echos);
}

SERIALIZE_RECORD_DEFINITIONS(AudioEcho, "Effect::AudioEcho")

AudioReverberation::Voice::Voice() = default;

AudioReverberation::Voice::Voice(int32_t delay, double decay, double speed, double depth)
    : delay(delay)
    , decay(decay)
    , speed(speed)
    , depth(depth)
{ }

AudioReverberation::Voice::Voice(Voice const& other) = default;

AudioReverberation::Voice& AudioReverberation::Voice::operator=(Voice const& other) = default;

AudioReverberation::Voice::~Voice() = default;

template <class Archive> void AudioReverberation::Voice::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "delay", delay);
    Serialize::field(archive, "decay", decay);
    Serialize::field(archive, "speed", speed);
    Serialize::field(archive, "depth", depth);
}

SERIALIZE_RECORD_DEFINITIONS(AudioReverberation::Voice, "Effect::AudioReverberation::Voice")

KW_AUDIO_RECORD_SPECIALS(AudioReverberation, "effect_reverberation");

template <class Archive> void AudioReverberation::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "gainIn", gainIn);
    Serialize::field(archive, "gainOut", gainOut);
    Serialize::field(archive, "voices", voices);
}

SERIALIZE_RECORD_DEFINITIONS(AudioReverberation, "Effect::AudioReverberation")

KW_AUDIO_RECORD_SPECIALS(AudioMuffle, "effect_muffle");

template <class Archive> void AudioMuffle::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "gainUp", gainUp);
    Serialize::field(archive, "gainDown", gainDown);
    Serialize::field(archive, "mean", mean);
    Serialize::field(archive, "dispersion", dispersion);
}

SERIALIZE_RECORD_DEFINITIONS(AudioMuffle, "Effect::AudioMuffle")

KW_AUDIO_RECORD_SPECIALS(AudioPhone, "effect_phone");

template <class Archive> void AudioPhone::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "gainUp", gainUp);
    Serialize::field(archive, "gainDown", gainDown);
    Serialize::field(archive, "lBound", lBound);
    Serialize::field(archive, "rBound", rBound);
}

SERIALIZE_RECORD_DEFINITIONS(AudioPhone, "Effect::AudioPhone")

KW_AUDIO_RECORD_SPECIALS(AudioPitch, "effect_pitch");

template <class Archive> void AudioPitch::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "pitch", pitch);
}

SERIALIZE_RECORD_DEFINITIONS(AudioPitch, "Effect::AudioPitch")

KW_AUDIO_RECORD_SPECIALS(AudioRobot, "effect_robot");

template <class Archive> void AudioRobot::InteractionWithArchive(Archive& archive)
{
    Serialize::base<AudioFilter>(archive, *this);
    Serialize::field(archive, "level", level);
    Serialize::field(archive, "pitch", pitch);
}

SERIALIZE_RECORD_DEFINITIONS(AudioRobot, "Effect::AudioRobot")

#undef KW_AUDIO_RECORD_SPECIALS

} // namespace Effect
