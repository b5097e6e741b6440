#pragma once

#include <map>

namespace Vorlix::Proc::BeatDetection {

// Turns a beat map (time in microseconds -> strength) into another one.
class IBeatsFilter
{
public:
    virtual ~IBeatsFilter() = default;
    virtual std::map<long long, double> Filtrate(const std::map<long long, double>& beats) = 0;
};

} // namespace Vorlix::Proc::BeatDetection
