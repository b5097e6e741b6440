#pragma once

#include <cstdint>
#include <vector>

#include <formatconf/SampleInfo.h>

namespace Vorlix::Proc {

// A view on the memory of one audio buffer; it owns nothing. Plane k starts at data + k * planeBytes.
struct AudioRef
{
    int samples; // per plane
    // Gives the sample format; with a known channel layout it also gives the number of planes
    // (the channels of a planar format, else 1); with the format only the buffer has one plane.
    const Conf::SampleInfo& info;
    std::uint8_t* data;
    std::uint64_t planeBytes;

    int format() const { return info.GetSampleFormat(); }
    int planes() const;
};

struct Audio2Mix
{
    AudioRef audio;
    double weight;
};

struct AudioLevelInfo
{
    double peak;
    double rms;
};

// The operations take the sample format from their (first) input and process, as one run, the
// planeBytes * planes of the output in samples. Supported formats are the planar ones, codes 5 to 9;
// any other fails with Vorlix::Exception "<Operation> doesn't support this sample format" before
// anything is written. An input shorter than the output fails with Vorlix::InvalidArgumentException.

// Sum of the inputs scaled by their weights, limited to full scale. No inputs: nothing is written.
void MixAudio(const AudioRef& output, const std::vector<Audio2Mix>& inputs);
// The input scaled by gain, limited to full scale; output and input may be the same buffer.
void VolumizeAudio(const AudioRef& output, const AudioRef& input, double gain);
// Floating-point samples limited to [-1, 1]; integer samples copied.
void ClipAudio(const AudioRef& output, const AudioRef& input);
// Largest (signed) normalised sample, from 0, and the root mean square over all planes.
AudioLevelInfo EstimateLevel(const AudioRef& audio);

} // namespace Vorlix::Proc
