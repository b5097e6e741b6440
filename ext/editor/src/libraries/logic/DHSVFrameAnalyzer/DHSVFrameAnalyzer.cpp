#include "DHSVFrameAnalyzer.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

using namespace Vorlix;
using namespace Vorlix::Proc;

RefPtr<DHSVFrameAnalyzer> DHSVFrameAnalyzer::Create(const RefPtr<IEffectFactory>& effectFactory)
{
    return RefPtr<DHSVFrameAnalyzer>(new DHSVFrameAnalyzer(effectFactory));
}

DHSVFrameAnalyzer::DHSVFrameAnalyzer(const RefPtr<IEffectFactory>& effectFactory)
    : m_analyzer(DeltaHSVFrameAnalyzer::Create(effectFactory))
{
    if (!effectFactory)
        return;
    m_resize = effectFactory->CreateEffectVideo(IResize::CLASS_ID, ImplNames::DEFAULT, nullptr);
    if (m_resize) {
        // Crop-fill to 320 x 240 with the fast scaler: the statistic needs no fine detail.
        const SettingsResizer settings(320, 240, 1, 1, SettingsResizer::CropFill, 2, 0);
        m_resize->SetSettings(settings);
    }
}

bool DHSVFrameAnalyzer::Initialize(const Core::Property& configuration)
{
    return m_analyzer->Initialize(configuration);
}

Core::Property DHSVFrameAnalyzer::GetResult() const
{
    return m_analyzer->GetResult();
}

void DHSVFrameAnalyzer::Detect(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    if (m_resize)
        m_resize->Process(frame);
    m_analyzer->Detect(frame);
}

std::map<long long, double> DHSVFrameAnalyzer::GetStatMap() const
{
    // Scene thresholds are given in percent.
    std::map<long long, double> stats = m_analyzer->GetStatMap();
    for (auto& entry : stats)
        entry.second *= 100.0;
    return stats;
}

RefPtr<IFrameProcessor<IDataVideo>> DHSVFrameAnalyzer::GetAnalyzer() const
{
    return m_analyzer;
}
