#pragma once

#include <stdexcept>
#include <string>

#include <mediahub/CoreManager.h>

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

} // namespace Media::Details
