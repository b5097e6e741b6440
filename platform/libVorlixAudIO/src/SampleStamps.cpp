#include "libVorlixAudIO/SampleStamps.h"

#include <algorithm>
#include <cstdlib>

namespace Vorlix::AudIO {

SampleStamps::SampleStamps(int sampleRate, long long toleranceUs)
    : m_rate(sampleRate > 0 ? sampleRate : 1)
    , m_tolerance(toleranceUs)
{ }

long long SampleStamps::Stamp(long long recordedUs, long long samples)
{
    recordedUs = std::max(0LL, recordedUs);
    if (m_origin < 0) {
        m_origin = recordedUs;
        m_anchorSamples = m_samples;
    }
    long long stamp = m_origin + (m_samples - m_anchorSamples) * 1000000 / m_rate;
    if (std::llabs(stamp - recordedUs) > m_tolerance) {
        m_origin = recordedUs;
        m_anchorSamples = m_samples;
        stamp = recordedUs;
        ++m_reanchors;
    }
    m_samples += samples;
    return stamp;
}

} // namespace Vorlix::AudIO
