#pragma once

#include <vector>

namespace Vorlix::Proc::BeatDetection {

// Magnitude spectrum (bins 0 to n/2) of n real samples, the same values as Fourier::magnitudePhaseFFT
// gives for those bins, computed through one n/2-point complex transform with tabulated twiddles.
// No phase: the onset detector only needs magnitudes, once per hop.
class RealSpectrum
{
public:
    // n: a power of two, at least 2.
    explicit RealSpectrum(unsigned int n);

    unsigned int size() const { return m_n; }
    // in: n samples; out: n/2 + 1 magnitudes. in and out may be the same array.
    void magnitudes(const double* in, double* out);

private:
    unsigned int m_n;
    unsigned int m_half;
    std::vector<unsigned int> m_reverse; // bit reversal over m_half
    std::vector<double> m_stageRe; // twiddles of every stage, one block after another
    std::vector<double> m_stageIm;
    std::vector<double> m_splitRe; // e^(-2 pi i k / n), k = 0 .. n/2
    std::vector<double> m_splitIm;
    std::vector<double> m_re;
    std::vector<double> m_im;
};

} // namespace Vorlix::Proc::BeatDetection
