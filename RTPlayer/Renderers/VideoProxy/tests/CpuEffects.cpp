#include "CpuEffects.h"

#include <algorithm>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsEffects.h>
#include <rtvideoproxy/ProxyEffects.h>

namespace Klipwerk::Test {

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

class ConvertEffect final : public RefCountImpl<IResizeComplex>
{
public:
    explicit ConvertEffect(std::atomic<int>& conversions)
        : m_conversions(conversions)
    { }

    unsigned GetClassId() const override { return EXTENDED_CLASS_ID; }
    void SetSettings(const Settings& settings) override { m_settings = dynamic_cast<const SettingsResizer&>(settings); }
    void SetOutputPixelFormat(int pixelFormat) override { m_format = pixelFormat; }

    void Process(RefPtr<IDataVideo>& frame) override
    {
        ++m_conversions;
        RefPtr<IDataVideo> out = DataVideoFF::Create(m_format, {m_settings.width, m_settings.height});
        for (unsigned y = 0; y < m_settings.height && y < frame->GetHeight(); ++y)
            for (unsigned x = 0; x < m_settings.width && x < frame->GetWidth(); ++x) {
                const Rgba c = PixelAt(*frame, static_cast<int>(x), static_cast<int>(y));
                std::uint8_t* p = out->GetPlaneData(0) + y * out->GetLineSize(0) + x * 4;
                p[0] = static_cast<std::uint8_t>(c.blue);
                p[1] = static_cast<std::uint8_t>(c.green);
                p[2] = static_cast<std::uint8_t>(c.red);
                p[3] = static_cast<std::uint8_t>(c.alpha);
            }
        out->SetTimeStamp(frame->GetTimeStamp());
        frame = out;
    }

private:
    std::atomic<int>& m_conversions;
    SettingsResizer m_settings;
    int m_format = PixFmt::BGRA;
};

class BlendEffect final : public RefCountImpl<IEffectImageBlender>
{
public:
    unsigned GetClassId() const override { return SettingsEffectImageBlender::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = dynamic_cast<const SettingsEffectImageBlender&>(settings);
    }
    void Process(RefPtr<IDataVideo>&) override { }

    void Blend(const RefPtr<IDataVideo>& source, RefPtr<IDataVideo>& target) override
    {
        const int tw = static_cast<int>(target->GetWidth());
        const int th = static_cast<int>(target->GetHeight());
        for (int sy = 0; sy < static_cast<int>(source->GetHeight()); ++sy)
            for (int sx = 0; sx < static_cast<int>(source->GetWidth()); ++sx) {
                const int x = sx + m_settings.x;
                const int y = sy + m_settings.y;
                if (x < 0 || y < 0 || x >= tw || y >= th)
                    continue;
                const std::uint8_t* s = source->GetPlaneData(0) + sy * source->GetLineSize(0) + sx * 4;
                std::uint8_t* t = target->GetPlaneData(0) + y * target->GetLineSize(0) + x * 4;
                const int a = s[3] * m_settings.opacity / 255;
                for (int i = 0; i < 3; ++i)
                    t[i] = static_cast<std::uint8_t>((s[i] * a + t[i] * (255 - a)) / 255);
                t[3] = static_cast<std::uint8_t>(std::max<int>(t[3], a));
            }
    }

private:
    SettingsEffectImageBlender m_settings;
};

} // namespace

RefPtr<IEffectVideo> CpuEffectFactory::CreateEffectVideo(unsigned classId, const std::string&, const Settings*) const
{
    if (classId == IResizeComplex::EXTENDED_CLASS_ID)
        return RefPtr<IEffectVideo>(new ConvertEffect(conversions));
    if (classId == SettingsEffectImageBlender::CLASS_ID)
        return RefPtr<IEffectVideo>(new BlendEffect);
    return nullptr;
}

RefPtr<IDataVideo> SolidFrame(int pixelFormat, unsigned width, unsigned height, std::uint8_t red, std::uint8_t green,
    std::uint8_t blue, long long timeStamp)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(pixelFormat, {width, height});
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            std::uint8_t* p = frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
            const bool bgra = pixelFormat == PixFmt::BGRA;
            p[0] = bgra ? blue : red;
            p[1] = green;
            p[2] = bgra ? red : blue;
            p[3] = 255;
        }
    frame->SetTimeStamp(timeStamp);
    return frame;
}

Rgba PixelAt(const IDataVideo& frame, int x, int y)
{
    const std::uint8_t* p = frame.GetPlaneData(0) + y * frame.GetLineSize(0) + x * 4;
    if (frame.GetPixelFormat() == PixFmt::BGRA)
        return {p[2], p[1], p[0], p[3]};
    return {p[0], p[1], p[2], p[3]};
}

} // namespace Klipwerk::Test
