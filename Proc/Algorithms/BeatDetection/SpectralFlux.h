#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "RealSpectrum.h"

namespace Vorlix::Proc::BeatDetection {

// Onset strength of 16-bit mono audio: one positive spectral-flux value per hop, from a windowed
// ring of the most recent samples. Works on whatever read sizes it is given, so blocks may end short.
class SpectralFlux
{
public:
    // Samples per onset value and analysis window length for a rate; throw std::exception-derived
    // errors for rates that give no usable hop or window.
    static int hopSize(int sampleRate, double hopDuration);
    static int windowSize(int sampleRate, double windowDuration);

    SpectralFlux(int sampleRate, double hopDuration, double windowDuration);

    int hop() const { return m_hop; }
    int window() const { return m_size; }
    int sampleRate() const { return m_sampleRate; }

    // One read of at most 2 * hop() bytes of signed 16-bit little-endian samples (possibly none):
    // appends one onset value. A trailing odd byte is ignored.
    void consume(const unsigned char* bytes, std::size_t byteCount);

    // One block in reads of 2 * hop() bytes; every read, the last short or empty one included, gives
    // one onset value and is followed by a call of afterRead (which may be empty). Returns the reads.
    std::size_t consumeBlock(
        const unsigned char* bytes, std::size_t byteCount, const std::function<void()>& afterRead = {});

    const std::vector<double>& onsets() const { return m_onsets; }
    // Samples read before each onset value's read: where its hop starts in the stream.
    const std::vector<long long>& hopStarts() const { return m_hopStarts; }

    // Microseconds of a hop start. Counts whole hops of hop()/rate seconds, so at rates where a hop is
    // exactly hopDuration, a value i read after i full hops lands on trunc(i * hopDuration * 1e6).
    long long timeOfHopStart(long long samples) const;

    // Normalised onsets, peak-picked; each peak becomes a beat at the time of its hop start, the
    // first of equal times kept.
    std::map<long long, double> pickBeats(double threshold, double decay, int width) const;

private:
    int m_sampleRate;
    int m_hop;
    int m_size;
    double m_secondsPerHop;
    std::vector<double> m_ring;
    std::vector<double> m_window;
    RealSpectrum m_spectrum;
    std::vector<double> m_frame; // windowed samples, then their magnitudes
    std::vector<double> m_previous; // magnitudes of the last hop
    std::vector<char> m_readBuffer;
    std::size_t m_writeIndex = 0;
    long long m_samplesRead = 0;
    std::vector<double> m_onsets;
    std::vector<long long> m_hopStarts;
};

} // namespace Vorlix::Proc::BeatDetection
