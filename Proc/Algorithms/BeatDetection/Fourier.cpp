#include "Fourier.h"

#include <cmath>
#include <utility>

namespace Vorlix::Proc::BeatDetection {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Radix-2 butterflies over data already in bit-reversed order; e^(i*k*a) per butterfly k of a block.
void butterfliesRecurrence(unsigned int n, bool inverse, double* re, double* im)
{
    for (unsigned int blockSize = 2; blockSize <= n; blockSize <<= 1) {
        const double angle = (inverse ? -kTwoPi : kTwoPi) / blockSize;
        const double sm2 = std::sin(-2.0 * angle);
        const double sm1 = std::sin(-angle);
        const double cm2 = std::cos(-2.0 * angle);
        const double cm1 = std::cos(-angle);
        const double w = 2.0 * cm1;
        const unsigned int half = blockSize / 2;

        for (unsigned int start = 0; start < n; start += blockSize) {
            double ar2 = cm2, ar1 = cm1, ai2 = sm2, ai1 = sm1;
            for (unsigned int k = 0; k < half; ++k) {
                const double ar0 = w * ar1 - ar2;
                ar2 = ar1;
                ar1 = ar0;
                const double ai0 = w * ai1 - ai2;
                ai2 = ai1;
                ai1 = ai0;

                const unsigned int a = start + k;
                const unsigned int b = a + half;
                const double tr = ar0 * re[b] - ai0 * im[b];
                const double ti = ar0 * im[b] + ai0 * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

} // namespace

bool Fourier::IsPowerOfTwo(unsigned int x)
{
    return x >= 2 && (x & (x - 1)) == 0;
}

unsigned int Fourier::NumberOfBitsNeeded(unsigned int n)
{
    if (n < 2)
        return 0;
    unsigned int bits = 0;
    while ((n & (1u << bits)) == 0)
        ++bits;
    return bits;
}

unsigned int Fourier::ReverseBits(unsigned int index, unsigned int bits)
{
    unsigned int reversed = 0;
    for (unsigned int i = 0; i < bits; ++i) {
        reversed = (reversed << 1) | (index & 1u);
        index >>= 1;
    }
    return reversed;
}

void Fourier::fft(
    unsigned int n, bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut)
{
    if (n < 2 || !IsPowerOfTwo(n) || !realIn || !realOut || !imagOut)
        return;

    // Copy in natural order, then permute in place: works when outputs alias inputs.
    for (unsigned int j = 0; j < n; ++j) {
        realOut[j] = realIn[j];
        imagOut[j] = imagIn ? imagIn[j] : 0.0;
    }
    const unsigned int bits = NumberOfBitsNeeded(n);
    for (unsigned int j = 0; j < n; ++j) {
        const unsigned int r = ReverseBits(j, bits);
        if (r > j) {
            std::swap(realOut[j], realOut[r]);
            std::swap(imagOut[j], imagOut[r]);
        }
    }

    butterfliesRecurrence(n, inverse, realOut, imagOut);

    if (inverse) {
        const double scale = 1.0 / n;
        for (unsigned int i = 0; i < n; ++i) {
            realOut[i] *= scale;
            imagOut[i] *= scale;
        }
    }
}

void Fourier::fftPedantic(
    unsigned int n, bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut)
{
    for (unsigned int i = 0; i < n; ++i) {
        realOut[i] = realIn[i];
        imagOut[i] = imagIn ? imagIn[i] : 0.0;
    }
    if (n < 2)
        return;

    // In-place bit-reversal permutation.
    unsigned int j = 0;
    for (unsigned int i = 0; i + 1 < n; ++i) {
        if (i < j) {
            std::swap(realOut[i], realOut[j]);
            std::swap(imagOut[i], imagOut[j]);
        }
        unsigned int m = n >> 1;
        while (m >= 1 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }

    const int stages = static_cast<int>(std::lround(std::log(static_cast<double>(n)) / std::log(2.0)));
    const double sign = inverse ? -1.0 : 1.0;
    for (int s = 1; s <= stages; ++s) {
        const unsigned int blockSize = 1u << s;
        const unsigned int half = blockSize / 2;
        const double c = std::cos(kTwoPi / blockSize);
        const double d = sign * std::sin(kTwoPi / blockSize);
        double wr = 1.0;
        double wi = 0.0;
        for (unsigned int k = 0; k < half; ++k) {
            for (unsigned int a = k; a < n; a += blockSize) {
                const unsigned int b = a + half;
                const double tr = wr * realOut[b] - wi * imagOut[b];
                const double ti = wr * imagOut[b] + wi * realOut[b];
                realOut[b] = realOut[a] - tr;
                imagOut[b] = imagOut[a] - ti;
                realOut[a] += tr;
                imagOut[a] += ti;
            }
            const double nr = c * wr - d * wi;
            wi = wi * c + wr * d;
            wr = nr;
        }
    }
}

void Fourier::powerPhaseFFT(
    unsigned int n, const double* realIn, const double* imagIn, double* powerOut, double* phaseOut)
{
    fftPedantic(n, false, realIn, imagIn, powerOut, phaseOut);
    for (unsigned int i = 0; i < n; ++i) {
        const double re = powerOut[i];
        const double im = phaseOut[i];
        powerOut[i] = re * re + im * im;
        phaseOut[i] = std::atan2(im, re);
    }
}

void Fourier::magnitudePhaseFFT(
    unsigned int n, const double* realIn, const double* imagIn, double* magnitudeOut, double* phaseOut)
{
    powerPhaseFFT(n, realIn, imagIn, magnitudeOut, phaseOut);
    toMagnitude(n, magnitudeOut, magnitudeOut);
}

void Fourier::toMagnitude(unsigned int n, const double* powerIn, double* magnitudeOut)
{
    for (unsigned int i = 0; i < n; ++i)
        magnitudeOut[i] = std::sqrt(powerIn[i]);
}

void Fourier::makeWindow(double* out, int size, int support)
{
    if (support > size)
        support = size;
    hamming(out, size, support);
}

void Fourier::hamming(double* out, int size, int support)
{
    const int count = (size + support) / 2 - (size - support) / 2;
    for (int i = 0; i < count; ++i)
        out[i] = (25.0 / 46.0 - (21.0 / 46.0) * std::cos(kTwoPi * i / support)) / (0.54 * support);
}

double Fourier::getFrequencyByIndex(unsigned int rate, unsigned int n, unsigned int index)
{
    if (index >= n)
        return 0.0;
    if (index <= n / 2)
        return rate * (static_cast<double>(index) / n);
    return rate * (-static_cast<double>(n - index) / n);
}

} // namespace Vorlix::Proc::BeatDetection
