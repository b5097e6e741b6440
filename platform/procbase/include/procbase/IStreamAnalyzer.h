#pragma once

#include <procbase/IFrameProcessor.h>
#include <procbase/IStreamProcessor.h>

#include <utility>

namespace Vorlix::Proc {

// A processing run that reads a stream to its end and shows every unit it reads to its detectors, in the
// order they were added. Stream is a stream interface (IStreamVideo, IStreamAudio); Data is what it reads.
template <class Stream> class IStreamAnalyzer : public IStreamProcessor
{
public:
    using Data = typename decltype(std::declval<Stream&>().Read())::element_type;
    using Detector = RefPtr<IFrameProcessor<Data>>;

    virtual void AddObjectDetector(const Detector& detector) = 0;
    // Removes every entry of that detector.
    virtual void RemoveObjectDetector(const Detector& detector) = 0;

protected:
    ~IStreamAnalyzer() override = default;
};

} // namespace Vorlix::Proc
