#include "RealSpectrum.h"

#include <cmath>
#include <stdexcept>

namespace Vorlix::Proc::BeatDetection {

RealSpectrum::RealSpectrum(unsigned int n)
    : m_n(n)
    , m_half(n / 2)
{
    if (n < 2 || (n & (n - 1)) != 0)
        throw std::invalid_argument("Real spectrum size must be a power of two");

    unsigned int bits = 0;
    while ((1u << bits) < m_half)
        ++bits;
    m_reverse.resize(m_half);
    for (unsigned int j = 0; j < m_half; ++j) {
        unsigned int r = 0;
        for (unsigned int b = 0; b < bits; ++b)
            r |= ((j >> b) & 1u) << (bits - 1 - b);
        m_reverse[j] = r;
    }

    for (unsigned int block = 2; block <= m_half; block <<= 1)
        for (unsigned int k = 0; k < block / 2; ++k) {
            const double angle = 2.0 * M_PI * k / block;
            m_stageRe.push_back(std::cos(angle));
            m_stageIm.push_back(-std::sin(angle));
        }

    m_splitRe.resize(m_half + 1);
    m_splitIm.resize(m_half + 1);
    for (unsigned int k = 0; k <= m_half; ++k) {
        const double angle = 2.0 * M_PI * k / n;
        m_splitRe[k] = std::cos(angle);
        m_splitIm[k] = -std::sin(angle);
    }
    m_re.resize(m_half);
    m_im.resize(m_half);
}

void RealSpectrum::magnitudes(const double* in, double* out)
{
    const unsigned int half = m_half;
    double* const re = m_re.data();
    double* const im = m_im.data();

    // Even samples as real parts, odd ones as imaginary parts, in bit-reversed order.
    for (unsigned int j = 0; j < half; ++j) {
        re[m_reverse[j]] = in[2 * j];
        im[m_reverse[j]] = in[2 * j + 1];
    }

    const double* twRe = m_stageRe.data();
    const double* twIm = m_stageIm.data();
    for (unsigned int block = 2; block <= half; block <<= 1) {
        const unsigned int h = block / 2;
        for (unsigned int start = 0; start < half; start += block) {
            double* const aRe = re + start;
            double* const aIm = im + start;
            double* const bRe = aRe + h;
            double* const bIm = aIm + h;
            for (unsigned int k = 0; k < h; ++k) {
                const double tr = twRe[k] * bRe[k] - twIm[k] * bIm[k];
                const double ti = twRe[k] * bIm[k] + twIm[k] * bRe[k];
                bRe[k] = aRe[k] - tr;
                bIm[k] = aIm[k] - ti;
                aRe[k] += tr;
                aIm[k] += ti;
            }
        }
        twRe += h;
        twIm += h;
    }

    // Split the half-size transform Z into the spectrum X of the real input:
    // X[k] = (Z[k] + conj Z[h-k]) / 2 - i e^(-2 pi i k / n) (Z[k] - conj Z[h-k]) / 2.
    for (unsigned int k = 0; k <= half; ++k) {
        const unsigned int a = k % half;
        const unsigned int b = (half - k) % half;
        const double zr = re[a], zi = im[a];
        const double cr = re[b], ci = -im[b];
        const double er = 0.5 * (zr + cr), ei = 0.5 * (zi + ci);
        // (Z - conj Z') / (2i) = (di + ... ): with d = Z - Zc, d / (2i) = (d.im / 2) - i (d.re / 2)
        const double orr = 0.5 * (zi - ci), oi = -0.5 * (zr - cr);
        const double wr = m_splitRe[k], wi = m_splitIm[k];
        const double xr = er + wr * orr - wi * oi;
        const double xi = ei + wr * oi + wi * orr;
        out[k] = std::sqrt(xr * xr + xi * xi);
    }
}

} // namespace Vorlix::Proc::BeatDetection
