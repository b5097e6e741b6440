#pragma once

#include "IBeatsFilter.h"

namespace Vorlix::Proc::BeatDetection {

// Keeps the strongest beat per interval and fills long gaps with synthetic beats of strength 1.0,
// so that consecutive beats end up between one and two intervals apart.
class IntervalBeatsFilter : public IBeatsFilter
{
public:
    explicit IntervalBeatsFilter(long long interval);

    void setInterval(long long interval);

    std::map<long long, double> Filtrate(const std::map<long long, double>& beats) override;

private:
    long long m_interval; // microseconds
};

} // namespace Vorlix::Proc::BeatDetection
