#pragma once

#include <stdexcept>
#include <string>

#include <libSettings/SettingsClip.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include <climits>

namespace Media::Details {

// The media core's factories, fetched once.
inline Vorlix::Proc::IFilterFactory& filters()
{
    static Vorlix::RefPtr<Vorlix::Proc::IFilterFactory> const factory
        = Vorlix::Core::CoreManager::Instance().GetFilterFactory();
    return *factory;
}

inline Vorlix::Proc::IEffectFactory& effects()
{
    static Vorlix::RefPtr<Vorlix::Proc::IEffectFactory> const factory
        = Vorlix::Core::CoreManager::Instance().GetEffectFactory();
    return *factory;
}

// A stage the chain cannot do without: a factory that yields nothing is a failure of the build.
template <class T> Vorlix::RefPtr<T> required(Vorlix::RefPtr<T> object, char const* what)
{
    if (!object)
        throw std::runtime_error(std::string("The media core could not make ") + what);
    return object;
}

// A clip filter of the stream's kind.
inline Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> createFilter(
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, Vorlix::Proc::Settings const& settings)
{
    return filters().CreateFilterVideo(stream, settings, Vorlix::Proc::ImplNames::DEFAULT);
}

inline Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> createFilter(
    Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> const& stream, Vorlix::Proc::Settings const& settings)
{
    return filters().CreateFilterAudio(stream, settings, Vorlix::Proc::ImplNames::DEFAULT);
}

// The timing stages of both kinds: the source's window of its media (`length` microseconds long)
// cut out of `stream`, played over `duration` microseconds when `stretch`, then backwards when the
// source is reversed.
template <class Source, class Stream>
Stream applyWindow(Source const* source, Stream const& stream, long long length, long long duration, bool stretch)
{
    Stream current = stream;
    long long const window = source->to - source->from;
    if (window < length / 1000) {
        long long const start = source->reversed ? length - source->to * 1000 : source->from * 1000;
        long long const end = source->reversed ? length - source->from * 1000 : source->to * 1000;
        Vorlix::RefPtr<Vorlix::Proc::ICutController> const cut = required(
            filters().CreateCutController(Vorlix::Proc::SettingsFilterCutController(start, end, LLONG_MIN, false),
                Vorlix::Proc::ImplNames::DEFAULT),
            "a cut controller");
        current = required(cut->Apply(current), "a cut");
    }
    if (stretch && duration / 1000 != window) {
        Vorlix::Proc::SettingsFilterSpeedUp speed;
        speed.SetSpeedUp(static_cast<double>(current->GetDuration()) / static_cast<double>(duration));
        current = required(createFilter(current, speed), "a speed filter");
    }
    if (source->reversed)
        current = required(
            createFilter(current, Vorlix::Proc::SettingsFilterReverse(true, 0x80000000u)), "a reverse filter");
    return current;
}

} // namespace Media::Details
