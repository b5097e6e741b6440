#pragma once

namespace Vorlix::Proc::BeatDetection {

// Radix-2 transforms and the analysis window of the onset detector. Spectra are two parallel
// arrays (real, imaginary); a null imaginary input counts as zeros. The forward transform uses the
// positive exponent, so for real input the phases are the negated phases of the usual convention.
class Fourier
{
public:
    static bool IsPowerOfTwo(unsigned int x);
    static unsigned int NumberOfBitsNeeded(unsigned int n);
    static unsigned int ReverseBits(unsigned int index, unsigned int bits);

    // Validates its arguments and does nothing on bad ones; the inverse is scaled by 1/n.
    static void fft(
        unsigned int n, bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut);
    // No validation (n must be a power of two) and no scaling in either direction.
    static void fftPedantic(
        unsigned int n, bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut);

    // Outputs may alias the inputs.
    static void powerPhaseFFT(
        unsigned int n, const double* realIn, const double* imagIn, double* powerOut, double* phaseOut);
    static void magnitudePhaseFFT(
        unsigned int n, const double* realIn, const double* imagIn, double* magnitudeOut, double* phaseOut);
    static void toMagnitude(unsigned int n, const double* powerIn, double* magnitudeOut);

    static void makeWindow(double* out, int size, int support);
    // As makeWindow but support is not limited to size: the caller keeps support <= size.
    static void hamming(double* out, int size, int support);

    static double getFrequencyByIndex(unsigned int rate, unsigned int n, unsigned int index);
};

} // namespace Vorlix::Proc::BeatDetection
