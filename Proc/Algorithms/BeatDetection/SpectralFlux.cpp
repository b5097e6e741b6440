#include "SpectralFlux.h"

#include "Fourier.h"
#include "Peaks.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <boost/interprocess/streams/bufferstream.hpp>

namespace Vorlix::Proc::BeatDetection {

namespace {

// Nearest integer, halves away from zero; refuses values that have none.
long long roundHalfAway(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
        throw std::domain_error("Value can not be rounded to an integer");
    return std::llround(x);
}

} // namespace

int SpectralFlux::hopSize(int sampleRate, double hopDuration)
{
    const long long hop = roundHalfAway(sampleRate * hopDuration);
    if (hop <= 0 || hop > std::numeric_limits<int>::max() / 2)
        throw std::invalid_argument("Sample rate " + std::to_string(sampleRate) + " is too low for onset analysis");
    return static_cast<int>(hop);
}

int SpectralFlux::windowSize(int sampleRate, double windowDuration)
{
    const long long exponent = roundHalfAway(std::log(sampleRate * windowDuration) / std::log(2.0));
    if (exponent < 1 || exponent > 30)
        throw std::invalid_argument("Sample rate " + std::to_string(sampleRate) + " gives no usable analysis window");
    return static_cast<int>(std::pow(2.0, static_cast<double>(exponent)));
}

SpectralFlux::SpectralFlux(int sampleRate, double hopDuration, double windowDuration)
    : m_sampleRate(sampleRate)
    , m_hop(hopSize(sampleRate, hopDuration))
    , m_size(windowSize(sampleRate, windowDuration))
    , m_secondsPerHop(static_cast<double>(m_hop) / sampleRate)
    , m_ring(m_size, 0.0)
    , m_window(m_size, 0.0)
    , m_spectrum(static_cast<unsigned int>(m_size))
    , m_frame(m_size, 0.0)
    , m_previous(m_size, 0.0)
    , m_readBuffer(2 * static_cast<std::size_t>(m_hop))
{
    Fourier::makeWindow(m_window.data(), m_size, m_size);
    const double scale = std::sqrt(static_cast<double>(m_size));
    for (double& w : m_window)
        w *= scale;
}

void SpectralFlux::consume(const unsigned char* bytes, std::size_t byteCount)
{
    m_hopStarts.push_back(m_samplesRead);

    const std::size_t samples = byteCount / 2;
    for (std::size_t s = 0; s < samples; ++s) {
        const auto value = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * s] | (bytes[2 * s + 1] << 8)));
        m_ring[m_writeIndex] = value * (1.0 / 32768.0);
        if (++m_writeIndex == m_ring.size())
            m_writeIndex = 0;
    }
    m_samplesRead += static_cast<long long>(samples);

    // Oldest sample first.
    const std::size_t n = m_ring.size();
    for (std::size_t i = 0, r = m_writeIndex; i < n; ++i) {
        m_frame[i] = m_window[i] * m_ring[r];
        if (++r == n)
            r = 0;
    }
    // The magnitudes of Fourier::magnitudePhaseFFT over the real frame, without the unused phases.
    m_spectrum.magnitudes(m_frame.data(), m_frame.data());

    double flux = 0.0;
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const double increase = m_frame[k] - m_previous[k];
        if (increase > 0.0)
            flux += increase;
    }
    m_onsets.push_back(flux);
    m_frame.swap(m_previous);
}

std::size_t SpectralFlux::consumeBlock(
    const unsigned char* bytes, std::size_t byteCount, const std::function<void()>& afterRead)
{
    boost::interprocess::ibufferstream in(reinterpret_cast<const char*>(bytes), bytes ? byteCount : 0);
    const auto readSize = static_cast<std::streamsize>(m_readBuffer.size());
    std::size_t reads = 0;
    for (;;) {
        in.read(m_readBuffer.data(), readSize);
        const std::streamsize got = in.gcount();
        consume(reinterpret_cast<const unsigned char*>(m_readBuffer.data()), static_cast<std::size_t>(got));
        ++reads;
        if (afterRead)
            afterRead();
        if (got < readSize)
            return reads;
    }
}

long long SpectralFlux::timeOfHopStart(long long samples) const
{
    return static_cast<long long>(static_cast<double>(samples) / m_hop * m_secondsPerHop * 1000000.0);
}

std::map<long long, double> SpectralFlux::pickBeats(double threshold, double decay, int width) const
{
    std::vector<double> normalised = m_onsets;
    Peaks::normalise(normalised);
    const std::map<int, double> peaks = Peaks::findPeaks(normalised, width, threshold, decay, true);

    std::map<long long, double> beats;
    for (const auto& [index, value] : peaks)
        beats.emplace(timeOfHopStart(m_hopStarts[index]), value);
    return beats;
}

} // namespace Vorlix::Proc::BeatDetection
