#pragma once

#include <map>
#include <memory>

#include <mediahub/IEffectFactory.h>
#include <procbase/IDataVideo.h>
#include <procbase/IFrameProcessor.h>

namespace Vorlix::Proc {

// Scene-change statistics: for every frame, how far its hue, saturation and value moved from the
// frame before (mean absolute difference over the picture, each channel in 0..1, averaged over the
// three channels; hue taken around the circle). The first frame scores 0. A cut shows as a peak.
//
// Initialize accepts an optional child "threshold" (double, default 0.25); GetResult gives a child
// "scenes" whose children "time" (microseconds) are the frames that scored above it.
class DeltaHSVFrameAnalyzer : public RefCountImpl<IFrameProcessor<IDataVideo>>
{
public:
    // The effect factory converts frames that are not BGRA.
    static RefPtr<DeltaHSVFrameAnalyzer> Create(const RefPtr<IEffectFactory>& effectFactory);

    ~DeltaHSVFrameAnalyzer() override;

    bool Initialize(const Core::Property& configuration) override;
    Core::Property GetResult() const override;
    void Detect(RefPtr<IDataVideo>& frame) override;

    // Frame time (microseconds) to statistic.
    std::map<long long, double> GetStatMap() const;

private:
    explicit DeltaHSVFrameAnalyzer(const RefPtr<IEffectFactory>& effectFactory);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Proc
