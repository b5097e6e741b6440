#include "Peaks.h"

#include <algorithm>
#include <cmath>

namespace Vorlix::Proc::BeatDetection {

void Peaks::normalise(std::vector<double>& data)
{
    if (data.empty())
        return;

    double sum = 0.0;
    double sumSquares = 0.0;
    for (double x : data) {
        sum += x;
        sumSquares += x * x;
    }
    const double n = static_cast<double>(data.size());
    const double mean = sum / n;
    double sd = std::sqrt((sumSquares - sum * mean) / n);
    if (sd == 0.0)
        sd = 1.0;
    for (double& x : data)
        x = (x - mean) / sd;
}

std::map<int, double> Peaks::findPeaks(
    const std::vector<double>& data, int width, double threshold, double decay, bool relative)
{
    std::map<int, double> peaks;
    if (data.empty())
        return peaks;

    const int n = static_cast<int>(data.size());
    double average = data[0];
    for (int mid = 0; mid < n; ++mid) {
        const double x = data[mid];
        average = std::max(x, decay * average + (1.0 - decay) * x);

        const int start = std::max(0, mid - width);
        const int stop = std::min(n, mid + width + 1);
        int best = start;
        for (int i = start + 1; i < stop; ++i)
            if (data[i] > data[best])
                best = i;

        if (best != mid || average > x)
            continue;

        if (relative) {
            const int meanStart = std::max(0, mid - 3 * width);
            const int meanStop = std::min(n, mid + width);
            double sum = 0.0;
            for (int i = meanStart; i < meanStop; ++i)
                sum += data[i];
            // An empty span (width 0) has no mean: nothing is picked.
            if (meanStop <= meanStart)
                continue;
            const double mean = sum / (meanStop - meanStart);
            if (x > mean + threshold)
                peaks.emplace(mid, x - mean);
        } else if (x > threshold) {
            peaks.emplace(mid, 0.0);
        }
    }
    return peaks;
}

} // namespace Vorlix::Proc::BeatDetection
