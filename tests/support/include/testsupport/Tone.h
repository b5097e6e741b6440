#pragma once

#include <cmath>
#include <vector>

namespace Klipwerk::Test {

// The energy of one frequency in the samples (Goertzel), so that a test can tell which tone it recorded.
inline double toneEnergy(const std::vector<float>& samples, int sampleRate, double frequency)
{
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / sampleRate);
    double previous = 0.0, beforePrevious = 0.0;
    for (float sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

} // namespace Klipwerk::Test
