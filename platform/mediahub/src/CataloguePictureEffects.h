#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <libSettings/SettingsPictureEffects.h>

#include "EffectFrames.h"
#include "mediahub/IEffect.h"

// The catalogue's effects that draw pictures of their own over the frame, on premultiplied BGRA.
namespace Vorlix::Proc::PictureEffects {

// A picture an effect reads.
struct Source
{
    const std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    const std::uint8_t* row(int y) const { return data + y * stride; }
};

// The picture an effect writes; every pixel must be written.
struct Target
{
    std::uint8_t* data = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    std::uint8_t* row(int y) const { return data + y * stride; }
};

// Base of these effects: converts the frame and writes the result into a new frame of the same
// size, so that other holders of the input keep theirs.
class PictureEffect : public RefCountImpl<IEffectVideo>
{
public:
    void Process(RefPtr<IDataVideo>& frame) final;

protected:
    // False when the settings leave every picture as it is.
    virtual bool changes() const { return true; }
    // `time` is the clip's own, in microseconds.
    virtual void render(const Source& in, const Target& out, long long time) = 0;
};

template <class Record> class PictureEffectOf : public PictureEffect
{
public:
    unsigned GetClassId() const override { return Record::CLASS_ID; }
    void SetSettings(const Settings& settings) override
    {
        m_settings = EffectFrames::recordOf<Record>(settings);
        settingsChanged();
    }

protected:
    virtual void settingsChanged() { }
    Record m_settings;
};

// Colour filters: the grade of a preset (0..35, clamped) as a cube of size^3 straight RGB entries
// in 0..1, red changing fastest, then green, then blue.
constexpr int colourFilterCount = 36;
std::vector<float> colourFilterCube(int preset, int size);
// The same cube as the text of a .cube file.
std::string colourFilterCubeText(int preset, int size);
// The size of the cubes the effect uses.
constexpr int colourFilterSize = 33;

RefPtr<IEffectVideo> createSprites(unsigned classId); // CataloguePictureSprites.cpp: flying objects, bokeh, pop art
RefPtr<IEffectVideo> createLooks(
    unsigned classId); // CataloguePictureLooks.cpp: sub-frame, flare, leaks, vignette, filter

} // namespace Vorlix::Proc::PictureEffects
