#pragma once

#include <atomic>

#include <mediahub/IEffectFactory.h>
#include <procbase/IDataVideo.h>

namespace Klipwerk::Test {

// An effect factory with the two effects the proxy asks for, on the processor: a resize that only
// converts RGBA to BGRA at the same size, and a blender that draws BGRA over BGRA.
class CpuEffectFactory final : public Vorlix::RefCountImpl<Vorlix::Proc::IEffectFactory>
{
public:
    Vorlix::RefPtr<Vorlix::Proc::IEffectVideo> CreateEffectVideo(
        unsigned classId, const std::string& implName, const Vorlix::Proc::Settings* settings) const override;

    // Frames the resize converted so far.
    mutable std::atomic<int> conversions {0};
};

// A frame of one colour.
Vorlix::RefPtr<Vorlix::Proc::IDataVideo> SolidFrame(int pixelFormat, unsigned width, unsigned height, std::uint8_t red,
    std::uint8_t green, std::uint8_t blue, long long timeStamp = 0);

struct Rgba
{
    int red, green, blue, alpha;
    bool operator==(const Rgba& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
};

// The colour at (x, y) of a BGRA or RGBA frame.
Rgba PixelAt(const Vorlix::Proc::IDataVideo& frame, int x, int y);

} // namespace Klipwerk::Test
