#pragma once

#include <map>
#include <vector>

namespace Vorlix::Proc::BeatDetection {

// Normalisation and peak picking of an onset series.
class Peaks
{
public:
    // Zero mean and unit population deviation; a constant series only loses its mean.
    static void normalise(std::vector<double>& data);

    // Local maxima within +-width that are not below the decaying average. Relative mode keeps
    // those above the local mean plus threshold, valued by their height above it; absolute mode keeps
    // those above threshold, valued 0.
    static std::map<int, double> findPeaks(
        const std::vector<double>& data, int width, double threshold, double decay, bool relative);
};

} // namespace Vorlix::Proc::BeatDetection
