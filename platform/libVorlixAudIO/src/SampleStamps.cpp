#include "libVorlixAudIO/SampleStamps.h"

#include <algorithm>
#include <cstdlib>

namespace Vorlix::AudIO {

SampleStamps::SampleStamps(int sampleRate, long long toleranceUs, long long confirmUs)
    : m_rate(sampleRate > 0 ? sampleRate : 1)
    , m_tolerance(toleranceUs)
    , m_confirm(std::max(0LL, confirmUs))
{ }

long long SampleStamps::Stamp(long long recordedUs, long long samples)
{
    recordedUs = std::max(0LL, recordedUs);
    if (m_origin < 0) {
        m_origin = recordedUs;
        m_anchorSamples = m_samples;
    }
    long long stamp = m_origin + (m_samples - m_anchorSamples) * 1000000 / m_rate;
    const long long stray = recordedUs - stamp;
    if (std::llabs(stray) <= m_tolerance || (!m_strays.empty() && (stray > 0) != (m_strays.front().first > 0))) {
        m_strays.clear();
        m_straySamples = 0;
    }
    if (std::llabs(stray) > m_tolerance) {
        m_strays.emplace_back(stray, samples);
        m_straySamples += samples;
    }
    // A stray that has lasted and held steady moves the stamps; one that wanders (readings of a server
    // still settling) waits until it does.
    while (!m_strays.empty() && m_straySamples * 1000000 / m_rate >= m_confirm) {
        const auto [low, high] = std::minmax_element(m_strays.begin(), m_strays.end());
        if (high->first - low->first <= m_tolerance) {
            long long sum = 0;
            for (const auto& entry : m_strays)
                sum += entry.first;
            stamp = std::max(0LL, stamp + sum / static_cast<long long>(m_strays.size()));
            m_origin = stamp;
            m_anchorSamples = m_samples;
            m_strays.clear();
            m_straySamples = 0;
            ++m_reanchors;
            break;
        }
        m_straySamples -= m_strays.front().second;
        m_strays.pop_front();
    }
    m_samples += samples;
    return stamp;
}

SettlingStamps::SettlingStamps(
    int sampleRate, int readings, long long holdUs, long long toleranceUs, long long confirmUs)
    : m_stamps(sampleRate, toleranceUs, confirmUs)
    , m_rate(sampleRate > 0 ? sampleRate : 1)
    , m_readings(std::max(1, readings))
    , m_hold(holdUs)
{ }

std::vector<long long> SettlingStamps::Take(long long recordedUs, long long samples, bool known)
{
    if (m_settled)
        return {m_stamps.Stamp(recordedUs, samples)};
    m_held.push_back({recordedUs, m_heldSamples, samples, known});
    m_heldSamples += samples;
    m_known += known ? 1 : 0;
    if (m_known >= m_readings || m_heldSamples * 1000000 / m_rate >= m_hold)
        return settle();
    return {};
}

std::vector<long long> SettlingStamps::Flush()
{
    return m_settled ? std::vector<long long>() : settle();
}

std::vector<long long> SettlingStamps::settle()
{
    m_settled = true;
    if (m_held.empty())
        return {};
    // What each block says of the start; dates without a known latency count only when there is
    // nothing better.
    std::vector<long long> starts;
    for (const Held& block : m_held)
        if (block.known || m_known == 0)
            starts.push_back(block.recorded - block.before * 1000000 / m_rate);
    std::nth_element(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(starts.size() / 2), starts.end());
    const long long start = std::max(0LL, starts[starts.size() / 2]);
    std::vector<long long> stamps;
    for (const Held& block : m_held)
        stamps.push_back(m_stamps.Stamp(start + block.before * 1000000 / m_rate, block.samples));
    m_held.clear();
    m_heldSamples = 0;
    return stamps;
}

ContiguousSamples::ContiguousSamples(int sampleRate)
    : m_rate(sampleRate > 0 ? sampleRate : 1)
{ }

ContiguousSamples::Placement ContiguousSamples::Place(long long stampUs, long long samples)
{
    const long long at = (std::max(0LL, stampUs) * m_rate + 500000) / 1000000;
    Placement placement;
    if (m_next < 0) {
        m_next = at;
        m_originAt = at;
        m_originUs = std::max(0LL, stampUs);
    } else {
        const long long ahead = at - m_next;
        if (ahead > 1) {
            placement.silence = ahead;
        } else if (ahead < -1) {
            m_debt = std::max(m_debt, -ahead);
        }
    }
    placement.drop = std::min(m_debt, samples);
    m_debt -= placement.drop;
    placement.stamp = m_originUs + (m_next - m_originAt) * 1000000 / m_rate;
    m_next += placement.silence + samples - placement.drop;
    return placement;
}

} // namespace Vorlix::AudIO
