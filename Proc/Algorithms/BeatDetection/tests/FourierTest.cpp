#include <BeatDetection/Fourier.h>
#include <BeatDetection/RealSpectrum.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using Vorlix::Proc::BeatDetection::Fourier;

namespace {

using Transform = void (*)(unsigned int, bool, const double*, const double*, double*, double*);

// Reference DFT with the positive exponent forward.
std::vector<std::complex<double>> dft(const std::vector<double>& re, const std::vector<double>& im)
{
    const size_t n = re.size();
    std::vector<std::complex<double>> out(n);
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j)
            out[k] += std::complex<double>(re[j], im[j]) * std::polar(1.0, 2.0 * M_PI * double(j * k) / double(n));
    return out;
}

} // namespace

TEST(FourierTest, BitHelpers)
{
    struct Case
    {
        unsigned int x;
        bool pow2;
        unsigned int bits;
    };
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 1}, {6, false, 1}, {1024, true, 10}, {3, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Fourier::IsPowerOfTwo(c.x), c.pow2) << c.x;
        EXPECT_EQ(Fourier::NumberOfBitsNeeded(c.x), c.bits) << c.x;
    }
    EXPECT_EQ(Fourier::ReverseBits(1, 3), 4u);
    EXPECT_EQ(Fourier::ReverseBits(6, 3), 3u);
    EXPECT_EQ(Fourier::ReverseBits(0xFF, 4), 0xFu);
}

TEST(FourierTest, FftRefusesBadArguments)
{
    std::vector<double> re(8, 1.0), im(8, 0.0), outRe(8, 7.0), outIm(8, 7.0);
    Fourier::fft(6, false, re.data(), im.data(), outRe.data(), outIm.data());
    Fourier::fft(1, false, re.data(), im.data(), outRe.data(), outIm.data());
    Fourier::fft(8, false, re.data(), im.data(), outRe.data(), nullptr);
    Fourier::fft(8, false, re.data(), im.data(), nullptr, outIm.data());
    Fourier::fft(8, false, nullptr, im.data(), outRe.data(), outIm.data());
    EXPECT_EQ(outRe, std::vector<double>(8, 7.0));
    EXPECT_EQ(outIm, std::vector<double>(8, 7.0));
}

TEST(FourierTest, ImpulseGivesAllOnes)
{
    const double re[4] = {1, 0, 0, 0};
    for (Transform t : {&Fourier::fft, &Fourier::fftPedantic}) {
        double outRe[4], outIm[4];
        t(4, false, re, nullptr, outRe, outIm);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(outRe[i], 1.0);
            EXPECT_DOUBLE_EQ(outIm[i], 0.0);
        }
    }
}

TEST(FourierTest, KnownBinAndSignConvention)
{
    const std::vector<double> re = {1, 2, 0.5, -1, 0, 3, -2, 1.5};
    const std::vector<double> im(8, 0.0);
    const auto reference = dft(re, im);
    for (Transform t : {&Fourier::fft, &Fourier::fftPedantic}) {
        std::vector<double> outRe(8), outIm(8);
        t(8, false, re.data(), nullptr, outRe.data(), outIm.data());
        EXPECT_NEAR(outRe[2], 2.5, 1e-12);
        EXPECT_NEAR(outIm[2], 4.5, 1e-12);
        for (int k = 0; k < 8; ++k) {
            EXPECT_NEAR(outRe[k], reference[k].real(), 1e-12) << k;
            EXPECT_NEAR(outIm[k], reference[k].imag(), 1e-12) << k;
        }
    }
}

TEST(FourierTest, MatchesReferenceDftOnComplexInput)
{
    for (unsigned int n : {2u, 16u, 256u, 2048u}) {
        std::vector<double> re(n), im(n);
        for (unsigned int i = 0; i < n; ++i) {
            re[i] = std::sin(0.37 * i) + 0.25 * std::cos(3.1 * i * i);
            im[i] = std::cos(1.3 * i) - 0.5;
        }
        const auto reference = n <= 256 ? dft(re, im) : std::vector<std::complex<double>>();
        std::vector<double> aRe(n), aIm(n), bRe(n), bIm(n);
        Fourier::fft(n, false, re.data(), im.data(), aRe.data(), aIm.data());
        Fourier::fftPedantic(n, false, re.data(), im.data(), bRe.data(), bIm.data());
        for (unsigned int k = 0; k < n; ++k) {
            EXPECT_NEAR(aRe[k], bRe[k], 1e-9 * n) << n << " " << k;
            EXPECT_NEAR(aIm[k], bIm[k], 1e-9 * n) << n << " " << k;
            if (!reference.empty()) {
                EXPECT_NEAR(aRe[k], reference[k].real(), 1e-9 * n) << n << " " << k;
                EXPECT_NEAR(aIm[k], reference[k].imag(), 1e-9 * n) << n << " " << k;
            }
        }
    }
}

TEST(FourierTest, InverseScaling)
{
    const unsigned int n = 64;
    std::vector<double> re(n), im(n);
    for (unsigned int i = 0; i < n; ++i) {
        re[i] = std::sin(0.1 * i * i);
        im[i] = 0.01 * i;
    }
    std::vector<double> fRe(n), fIm(n), bRe(n), bIm(n);

    Fourier::fft(n, false, re.data(), im.data(), fRe.data(), fIm.data());
    Fourier::fft(n, true, fRe.data(), fIm.data(), bRe.data(), bIm.data());
    for (unsigned int i = 0; i < n; ++i) {
        EXPECT_NEAR(bRe[i], re[i], 1e-12);
        EXPECT_NEAR(bIm[i], im[i], 1e-12);
    }

    Fourier::fftPedantic(n, false, re.data(), im.data(), fRe.data(), fIm.data());
    Fourier::fftPedantic(n, true, fRe.data(), fIm.data(), bRe.data(), bIm.data());
    for (unsigned int i = 0; i < n; ++i) {
        EXPECT_NEAR(bRe[i], n * re[i], 1e-10);
        EXPECT_NEAR(bIm[i], n * im[i], 1e-10);
    }
}

TEST(FourierTest, InPlaceTransformsMatchOutOfPlace)
{
    const unsigned int n = 32;
    std::vector<double> re(n), im(n);
    for (unsigned int i = 0; i < n; ++i) {
        re[i] = std::cos(0.7 * i) * i;
        im[i] = std::sin(0.2 * i);
    }
    std::vector<double> outRe(n), outIm(n);
    Fourier::fft(n, false, re.data(), im.data(), outRe.data(), outIm.data());
    std::vector<double> inRe = re, inIm = im;
    Fourier::fft(n, false, inRe.data(), inIm.data(), inRe.data(), inIm.data());
    EXPECT_EQ(inRe, outRe);
    EXPECT_EQ(inIm, outIm);

    // The analyzer's call: magnitude and phase written over the input arrays.
    std::vector<double> mag(n), phase(n);
    Fourier::magnitudePhaseFFT(n, re.data(), nullptr, mag.data(), phase.data());
    std::vector<double> aliasRe = re, aliasIm(n, 123.0);
    Fourier::magnitudePhaseFFT(n, aliasRe.data(), nullptr, aliasRe.data(), aliasIm.data());
    EXPECT_EQ(aliasRe, mag);
    EXPECT_EQ(aliasIm, phase);
}

TEST(FourierTest, PowerMagnitudeAndPhase)
{
    const double re[8] = {1, 2, 0.5, -1, 0, 3, -2, 1.5};
    double power[8], phase[8], magnitude[8], phase2[8], fromPower[8];
    Fourier::powerPhaseFFT(8, re, nullptr, power, phase);
    Fourier::magnitudePhaseFFT(8, re, nullptr, magnitude, phase2);
    Fourier::toMagnitude(8, power, fromPower);
    EXPECT_NEAR(power[2], 2.5 * 2.5 + 4.5 * 4.5, 1e-12);
    EXPECT_NEAR(magnitude[2], std::sqrt(2.5 * 2.5 + 4.5 * 4.5), 1e-12);
    EXPECT_NEAR(phase[2], std::atan2(4.5, 2.5), 1e-12);
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(phase[i], phase2[i]);
        EXPECT_DOUBLE_EQ(magnitude[i], fromPower[i]);
    }
}

TEST(FourierTest, Window)
{
    const int size = 2048;
    std::vector<double> w(size + 8, -1.0);
    Fourier::makeWindow(w.data(), size, size);
    EXPECT_DOUBLE_EQ(w[0], (4.0 / 46.0) / (0.54 * size));
    EXPECT_DOUBLE_EQ(w[size / 2], (46.0 / 46.0) / (0.54 * size));
    EXPECT_NE(w[size - 1], -1.0);
    EXPECT_EQ(w[size], -1.0);
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
        sum += w[i];
    EXPECT_NEAR(sum, 1.0, 0.01);

    // Support above size is limited by makeWindow; hamming writes the whole support.
    std::vector<double> a(64, -1.0), b(64, -1.0);
    Fourier::makeWindow(a.data(), 16, 32);
    Fourier::hamming(b.data(), 32, 32);
    EXPECT_EQ(a[15], (25.0 / 46.0 - (21.0 / 46.0) * std::cos(2.0 * M_PI * 15 / 16)) / (0.54 * 16));
    EXPECT_EQ(a[16], -1.0);
    EXPECT_NE(b[31], -1.0);
    EXPECT_EQ(b[32], -1.0);

    // A short support in a long frame writes only (size+support)/2 - (size-support)/2 values from 0.
    std::vector<double> c(64, -1.0);
    Fourier::makeWindow(c.data(), 33, 10);
    EXPECT_NE(c[9], -1.0);
    EXPECT_EQ(c[10], -1.0);
}

TEST(FourierTest, FrequencyByIndex)
{
    struct Case
    {
        unsigned int rate, n, index;
        double expected;
    };
    const Case cases[] = {
        {44100, 2048, 0, 0.0},
        {44100, 2048, 1, 44100.0 / 2048},
        {44100, 2048, 1024, 22050.0},
        {44100, 2048, 1025, -44100.0 * 1023 / 2048},
        {44100, 2048, 2047, -44100.0 / 2048},
        {44100, 2048, 2048, 0.0},
        {8000, 7, 3, 8000.0 * 3 / 7},
        {8000, 7, 4, -8000.0 * 3 / 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Fourier::getFrequencyByIndex(c.rate, c.n, c.index), c.expected) << c.index;
}

TEST(FourierTest, RealSpectrumMatchesMagnitudePhaseFft)
{
    for (unsigned int n : {2u, 4u, 8u, 512u, 1024u, 2048u, 4096u}) {
        std::vector<double> frame(n), magnitude(n), phase(n);
        for (unsigned int i = 0; i < n; ++i)
            frame[i] = std::sin(0.37 * i) + 0.3 * std::cos(0.01 * i * i) - 0.1;
        Fourier::magnitudePhaseFFT(n, frame.data(), nullptr, magnitude.data(), phase.data());
        Vorlix::Proc::BeatDetection::RealSpectrum spectrum(n);
        std::vector<double> inPlace = frame;
        spectrum.magnitudes(inPlace.data(), inPlace.data());
        double largest = 0.0;
        for (unsigned int k = 0; k <= n / 2; ++k)
            largest = std::max(largest, magnitude[k]);
        for (unsigned int k = 0; k <= n / 2; ++k)
            EXPECT_NEAR(inPlace[k], magnitude[k], 1e-12 * largest) << n << " bin " << k;
    }
    EXPECT_THROW(Vorlix::Proc::BeatDetection::RealSpectrum(6), std::invalid_argument);
}
