#pragma once

#include <map>
#include <memory>

#include <frameanalyze/DeltaHSVFrameAnalyzer.h>
#include <mediahub/IEffectFactory.h>

// Scene-detection statistics over a decoded video stream: every frame is brought down to 320 x 240
// before the statistics analyzer sees it, so the figures do not depend on the source size. The statistics
// analyzer works on a thread of its own, a few frames behind Detect, so that the next frame is scaled while
// the last is measured; the figures are complete whenever they are read.
class DHSVFrameAnalyzer : public Vorlix::RefCountImpl<Vorlix::Proc::IFrameProcessor<Vorlix::Proc::IDataVideo>>
{
public:
    static Vorlix::RefPtr<DHSVFrameAnalyzer> Create(const Vorlix::RefPtr<Vorlix::Proc::IEffectFactory>& effectFactory);

    bool Initialize(const Vorlix::Core::Property& configuration) override;
    Vorlix::Core::Property GetResult() const override;
    // Resizes the frame in place, then hands it to the statistics analyzer. The resized frame is shared with
    // that analyzer until its figures are read: read it, never write to it. Throws what the analyzer threw for
    // an earlier frame.
    void Detect(Vorlix::RefPtr<Vorlix::Proc::IDataVideo>& frame) override;

    // Frame time (microseconds) to statistic, in percent (0 to 100).
    std::map<long long, double> GetStatMap() const;
    Vorlix::RefPtr<Vorlix::Proc::IFrameProcessor<Vorlix::Proc::IDataVideo>> GetAnalyzer() const;

    ~DHSVFrameAnalyzer() override;

private:
    explicit DHSVFrameAnalyzer(const Vorlix::RefPtr<Vorlix::Proc::IEffectFactory>& effectFactory);
    // Waits until the statistics analyzer has seen every frame handed to Detect.
    void drain() const;

    class Behind;

    Vorlix::RefPtr<Vorlix::Proc::DeltaHSVFrameAnalyzer> m_analyzer;
    Vorlix::RefPtr<Vorlix::Proc::IEffectVideo> m_resize;
    Vorlix::Conf::FrameInfo m_resizedInfo {}; // the frame shape m_resize is set for
    std::unique_ptr<Behind> m_behind; // made by the first Detect
};
