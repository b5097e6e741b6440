#pragma once

#include <procbase/IDataAudio.h>

namespace Vorlix::Proc::ClipSamples {

// Samples of any sample format as doubles in [-1, 1) (integer formats scaled, U8 centred).
double get(const IDataAudio& block, int channel, unsigned index);
// Writes a sample, clamped to the format's range for integer formats.
void set(IDataAudio& block, int channel, unsigned index, double value);

// A new block of the same description holding `count` samples from `first` of `block`.
RefPtr<IDataAudio> copyRange(const IDataAudio& block, unsigned first, unsigned count);

long long samplesAt(long long time, int rate);
long long timeOfSample(long long sample, int rate);

} // namespace Vorlix::Proc::ClipSamples
