#include "DHSVFrameAnalyzer.h"

#include <libSettings/SettingsEffects.h>

#include <algorithm>
#include <cmath>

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
    if (effectFactory)
        m_resize = effectFactory->CreateEffectVideo(IResize::CLASS_ID, ImplNames::DEFAULT, nullptr);
}

namespace {

constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 240;

// Crop-fill to 320 x 240 with the fast scaler: the statistic needs no fine detail. The margins are cut before
// scaling, so only the part that stays is scaled (scaling the whole picture and cutting afterwards costs
// three times as much for the same result).
SettingsResizer cropFill(const Conf::FrameInfo& info)
{
    SettingsResizer settings(kWidth, kHeight, 1, 1, SettingsResizer::Stretch, 2, 0);
    const long long width = info.width;
    const long long height = info.height;
    const long long aspectX = std::max(1, info.aspectX);
    const long long aspectY = std::max(1, info.aspectY);
    // Even margins keep the subsampled colour planes aligned with the picture.
    const auto split = [](long long cut, int& first, int& second) {
        first = static_cast<int>(cut / 2 / 2 * 2);
        second = static_cast<int>(cut - first);
    };
    if (width * aspectX * kHeight > height * aspectY * kWidth) {
        const long long kept
            = std::max(1LL, std::llround(double(height * aspectY * kWidth) / double(aspectX * kHeight)));
        if (kept < width)
            split(width - kept, settings.marginLeft, settings.marginRight);
    } else {
        const long long kept
            = std::max(1LL, std::llround(double(width * aspectX * kHeight) / double(aspectY * kWidth)));
        if (kept < height)
            split(height - kept, settings.marginTop, settings.marginBottom);
    }
    return settings;
}

} // namespace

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
    if (m_resize) {
        const Conf::FrameInfo info = frame->GetFrameInfo();
        if (info != m_resizedInfo) {
            m_resize->SetSettings(cropFill(info));
            m_resizedInfo = info;
        }
        m_resize->Process(frame);
    }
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
