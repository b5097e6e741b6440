#pragma once

namespace Vorlix::Player {

// Duration of `samples` at `rate` in microseconds, truncated.
long long SampleToTime(long long samples, long long rate);
double SampleToTimeF(long long samples, long long rate);

} // namespace Vorlix::Player
